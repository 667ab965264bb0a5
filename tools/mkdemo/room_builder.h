#pragma once

#include <string>
#include <vector>

#include "mkdemo/demo_level.h"
#include "mkdemo/mesh_builder.h"

namespace mkdemo {

// How finely the pieces of a level are made.
struct Detail {
    float roomTexelSize = 8;  // lightmap texel size on floors, ceilings and walls
    float propTexelSize = 4;  // on pillars, crates, stairs and the like
    float maxCellSize = 0;    // cut flat surfaces into cells no larger than this (0: no cuts)
};

// A doorway in a wall, in world coordinates: from `from` to `to` along the wall and from the
// floor up to `top`.
struct Door {
    float from, to, top;
};

// Which walls of a room have doorways. West and east walls run along z, south and north
// walls along x.
struct RoomDoors {
    std::vector<Door> west, east, south, north;
};

// Floor (tiles), ceiling (planks) and walls (bricks) of a box room, facing inwards.
void AddRoom(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 min, Vec3 max,
             const RoomDoors& doors);

// The passage through a wall between two rooms: the box from `min` to `max`, open at both ends
// along z (alongZ) or along x. Jambs and lintel in bricks, a metal sill.
void AddPassage(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 min, Vec3 max,
                bool alongZ);

// A square stone pillar standing on `base` (its foot, centred) up to `height`, with a plinth and a
// capital; placed by a translation.
void AddPillar(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 base,
               float width, float height);

// A cubic crate resting on `base` (centre of its bottom face).
void AddCrate(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 base,
              float size);

// Stairs climbing towards +z from `start` (the lower left front corner): `steps` steps of the
// given rise and run across `width` along x. `skip` leaves out the sides against walls
// (kSkipLeft, kSkipRight) and the back (kSkipFar).
void AddStairs(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 start,
               float width, int steps, float rise, float run, unsigned skip);

// A ramp climbing towards +z from `start` (lower left front corner) by `rise` over `length`.
void AddRamp(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 start,
             float width, float length, float rise);

// A raised wooden platform, the box from `min` to `max` with the faces in `skip` left out.
void AddPlatform(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 min,
                 Vec3 max, unsigned skip);

// A vent grate (the texture with an alpha channel): the rectangle corner + edgeA + edgeB
// facing `front`, placed a little in front of a wall.
void AddVent(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 corner,
             Vec3 edgeA, Vec3 edgeB, Vec3 front);

void AddLight(DemoLevel& level, bool dynamic, uint32_t falloff, bool castShadows, Vec3 position,
              uint8_t red, uint8_t green, uint8_t blue, float range);

}  // namespace mkdemo

/*
 * Assembles the demo level from fixed world coordinates, passing one DemoLevel through a series of
 * calls that add rooms, passages, props and lights. BuildDemoLevel chooses between a single small
 * room and the showcase, and adds a square grid of rooms to the showcase from scale 2 on. A
 * doorway is described in three places that have to agree: an opening in each of the two rooms and
 * the passage between them. Moving a room therefore means changing its neighbour's doors and the
 * passage as well.
 */
#include "mkdemo/demo_level.h"

#include "mkdemo/room_builder.h"

namespace mkdemo {

namespace {

// Every room shares one floor and ceiling height; doorways are 112 units high.
constexpr float kFloor = -56;
constexpr float kCeiling = 104;
constexpr float kDoorTop = 56;
constexpr float kWallThickness = 16;

// Wing rooms of the benchmark levels, east of the hall.
constexpr float kWingStartX = 240;
constexpr float kWingStartZ = -128;
constexpr float kWingRoom = 256;
// Neighbouring rooms stand one wall thickness apart: the first spans x 240 to 496 and the next
// starts at 512.
constexpr float kWingPitch = kWingRoom + kWallThickness;

// Uses its own floor at -40 instead of kFloor, and a room without doors, so nothing here depends
// on the showcase's coordinates.
DemoLevel BuildTinyLevel() {
    DemoLevel level;
    level.lightmapSize = 64;
    const Detail detail{8, 4, 0};
    AddRoom(level, detail, "room", {-96, -40, -48}, {96, 72, 144}, {});
    AddPillar(level, detail, "pillar", {32, -40, 64}, 24, 112);
    AddCrate(level, detail, "crate", {-48, -40, 96}, 32);
    AddLight(level, false, 1, true, {-40, 40, 16}, 255, 200, 140, 300);
    AddLight(level, true, 2, true, {48, 20, 120}, 120, 160, 255, 200);
    return level;
}

// The hall the camera starts in, with the gallery beyond its far wall and the vault to its west.
void AddShowcase(DemoLevel& level, const Detail& detail, bool withWing) {
    RoomDoors hallDoors;
    hallDoors.north = {{-40, 40, kDoorTop}};
    hallDoors.west = {{200, 280, kDoorTop}};
    // The east wall is opened only when the wing is built; otherwise the doorway would lead
    // nowhere. The z range -96 to -32 is repeated by the wing's entrance passage and by its first
    // room.
    if (withWing) hallDoors.east = {{-96, -32, kDoorTop}};
    AddRoom(level, detail, "hall", {-160, kFloor, -128}, {160, kCeiling, 384}, hallDoors);
    AddPillar(level, detail, "hall_pillar_east", {56, kFloor, 184}, 32, kCeiling - kFloor);
    AddPillar(level, detail, "hall_pillar_west", {-88, kFloor, 296}, 32, kCeiling - kFloor);
    AddCrate(level, detail, "hall_crate_big", {-112, kFloor, 160}, 40);
    // The 40 added to the floor is the size given to hall_crate_big, so the two numbers have to
    // change together.
    AddCrate(level, detail, "hall_crate_top", {-108, kFloor + 40, 164}, 28);
    AddCrate(level, detail, "hall_crate_east", {112, kFloor, 300}, 36);
    // The vent lies at z 383, one unit in front of the wall at 384, because two surfaces in the
    // same plane would flicker through each other. It faces back into the hall.
    AddVent(level, detail, "hall_vent", {64, -40, 383}, {64, 0, 0}, {0, 48, 0}, {0, 0, -1});
    AddLight(level, false, 1, true, {-40, 40, 112}, 255, 196, 128, 420);
    AddLight(level, false, 2, true, {110, 64, 340}, 120, 160, 255, 320);
    AddLight(level, true, 2, true, {-120, 0, 340}, 220, 80, 200, 220);

    // Fills the gap between the hall's far wall at z 384 and the gallery's near wall at z 400,
    // with the same x range as the openings in both.
    AddPassage(level, detail, "gallery_door", {-40, kFloor, 384}, {40, kDoorTop, 400}, true);
    RoomDoors galleryDoors;
    galleryDoors.south = {{-40, 40, kDoorTop}};
    AddRoom(level, detail, "gallery", {-224, kFloor, 400}, {224, kCeiling, 800}, galleryDoors);
    // The platform's top is at -8. The stairs climb to it with 6 steps of 8, and the ramp rises
    // the same 48.
    const float stage = kFloor + 48;
    // The platform reaches both side walls, the back wall and the floor, so those four sides would
    // coincide with room surfaces and are left out.
    AddPlatform(level, detail, "gallery_platform", {-224, kFloor, 704}, {224, stage, 800},
                kSkipLeft | kSkipRight | kSkipFar | kSkipBottom);
    // Six steps of 16 lead from z 608 to 704, where the platform begins. The ramp gets there too,
    // from 544 over a length of 160.
    AddStairs(level, detail, "gallery_stairs", {-208, kFloor, 608}, 64, 6, 8, 16, kSkipFar);
    AddRamp(level, detail, "gallery_ramp", {128, kFloor, 544}, 64, 160, 48);
    AddPillar(level, detail, "gallery_pillar_west", {-96, kFloor, 560}, 32, kCeiling - kFloor);
    AddPillar(level, detail, "gallery_pillar_east", {64, kFloor, 560}, 32, kCeiling - kFloor);
    AddCrate(level, detail, "gallery_crate_left", {-40, stage, 752}, 40);
    AddCrate(level, detail, "gallery_crate_right", {24, stage, 760}, 32);
    AddLight(level, true, 2, true, {0, 30, 640}, 255, 150, 60, 260);
    AddLight(level, false, 0, true, {0, 80, 600}, 64, 64, 72, 400);

    // The passage covers x -176 to -160, from the vault's east wall to the hall's west wall, and z
    // 200 to 280 like both doors.
    AddPassage(level, detail, "vault_door", {-176, kFloor, 200}, {-160, kDoorTop, 280}, false);
    RoomDoors vaultDoors;
    vaultDoors.east = {{200, 280, kDoorTop}};
    AddRoom(level, detail, "vault", {-432, kFloor, 144}, {-176, kCeiling, 336}, vaultDoors);
    AddPillar(level, detail, "vault_pillar", {-304, kFloor, 240}, 40, kCeiling - kFloor);
    AddCrate(level, detail, "vault_crate", {-400, kFloor, 300}, 36);
    AddVent(level, detail, "vault_vent", {-360, -40, 335}, {64, 0, 0}, {0, 48, 0}, {0, 0, -1});
    AddLight(level, false, 2, true, {-240, 50, 200}, 255, 90, 60, 260);
    // A small lamp in the far corner that casts no shadows.
    AddLight(level, false, 1, false, {-400, -20, 170}, 255, 140, 60, 120);
}

// A grid of rooms east of the hall, every surface cut into small cells: many faces, many
// lightmaps and a light in every room.
void AddWing(DemoLevel& level, int count) {
    const Detail detail{3.5f, 3.5f, 16};
    const uint8_t palette[4][3] = {
        {255, 210, 150}, {150, 190, 255}, {180, 255, 170}, {255, 150, 200}};
    // Bridges the 80 units between the hall's east wall at x 160 and the first wing room at 240.
    AddPassage(level, detail, "wing_door", {160, kFloor, -96}, {kWingStartX, kDoorTop, -32}, false);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            const std::string name = "wing_" + std::to_string(i) + "_" + std::to_string(j);
            const Vec3 min{kWingStartX + i * kWingPitch, kFloor, kWingStartZ + j * kWingPitch};
            const Vec3 max{min.x + kWingRoom, kCeiling, min.z + kWingRoom};
            const float cx = min.x + kWingRoom / 2, cz = min.z + kWingRoom / 2;
            RoomDoors doors;
            if (i > 0) doors.west = {{cz - 32, cz + 32, kDoorTop}};
            // Replaces the centred door in the room next to the hall. That room's centre is at z
            // 0, so the usual opening would run from -32 to 32 and miss the entrance passage at
            // -96 to -32.
            if (i == 0 && j == 0) doors.west = {{-96, -32, kDoorTop}};
            if (i + 1 < count) {
                doors.east = {{cz - 32, cz + 32, kDoorTop}};
                // The room on the lower side of a shared wall adds the passage, so it is built
                // once, while both rooms open their own wall. They share cz, which lines the
                // openings up.
                AddPassage(level, detail, name + "_east_door", {max.x, kFloor, cz - 32},
                           {max.x + kWallThickness, kDoorTop, cz + 32}, false);
            }
            if (j > 0) doors.south = {{cx - 32, cx + 32, kDoorTop}};
            if (j + 1 < count) {
                doors.north = {{cx - 32, cx + 32, kDoorTop}};
                AddPassage(level, detail, name + "_north_door", {cx - 32, kFloor, max.z},
                           {cx + 32, kDoorTop, max.z + kWallThickness}, true);
            }
            AddRoom(level, detail, name, min, max, doors);
            AddPillar(level, detail, name + "_pillar", {cx + 40, kFloor, cz + 40}, 32,
                      kCeiling - kFloor);
            AddCrate(level, detail, name + "_crate", {min.x + 40, kFloor, max.z - 40}, 40);
            AddCrate(level, detail, name + "_small_crate", {min.x + 92, kFloor, max.z - 32}, 28);
            // Stairs and ramps alternate like the squares of a chessboard.
            if ((i + j) % 2 == 0) {
                AddStairs(level, detail, name + "_stairs", {max.x - 80, kFloor, min.z + 24}, 64, 5,
                          8, 16, 0);
            } else {
                AddRamp(level, detail, name + "_ramp", {max.x - 80, kFloor, min.z + 24}, 64, 96,
                        32);
            }
            // A step in i moves one colour on and a step in j two, so rooms joined by a door never
            // have the same colour.
            const uint8_t* color = palette[(i + 2 * j) % 4];
            // Falloff runs through 0, 1 and 2 along the diagonals, and the lights with falloff 2
            // are the dynamic ones.
            AddLight(level, (i + j) % 3 == 2, static_cast<uint32_t>((i + j) % 3), true,
                     {cx - 48, 40, cz - 48}, color[0], color[1], color[2], 260);
        }
    }
}

}  // namespace

DemoLevel BuildDemoLevel(int scale) {
    if (scale <= 0) return BuildTinyLevel();
    DemoLevel level;
    level.lightmapSize = 256;
    // The same condition opens the hall's east door and adds the wing; the two must stay in step.
    // Scale 3, for example, gives nine extra rooms.
    AddShowcase(level, Detail{4, 4, 0}, scale >= 2);
    if (scale >= 2) AddWing(level, scale);
    return level;
}

}  // namespace mkdemo

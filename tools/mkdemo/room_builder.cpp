/*
 * Assembles the pieces of a level from flat surfaces. Each geometry function starts one or more
 * named objects in level.objects through NewObject and fills them with the mesh builder's
 * rectangles, boxes, grids and triangles, taking texel and cell sizes from Detail. Rooms,
 * passages, platforms and vents are modelled in world coordinates, while pillars, crates, stairs
 * and ramps are modelled around a local origin and placed by the object's translation. Rooms and
 * passages are also recorded in lists of their own, and lights are only appended to level.lights.
 */
#include "mkdemo/room_builder.h"

namespace mkdemo {

namespace {

// Callers finish filling an object through the returned reference before they create the next one,
// so no reference is used after a later push_back. Keep that order when adding pieces.
DemoObject& NewObject(DemoLevel& level, const std::string& name, Material material, float texelSize,
                      float maxCellSize, Vec3 translation = {}) {
    DemoObject object;
    object.name = name;
    object.material = material;
    object.texelSize = texelSize;
    object.maxCellSize = maxCellSize;
    object.translation = translation;
    level.objects.push_back(std::move(object));
    return level.objects.back();
}

// Doorways of one wall as holes in the wall's own coordinates.
std::vector<Hole> HolesOf(const std::vector<Door>& doors, float wallStart, float floor) {
    std::vector<Hole> holes;
    for (const Door& door : doors) {
        // A door from 100 to 164 with its top at 96, in a wall that starts at 64 on a floor at 0,
        // becomes the hole a = 36..100, b = 0..96. Starting b at 0 makes the opening reach the
        // floor.
        holes.push_back({door.from - wallStart, door.to - wallStart, 0, door.top - floor});
    }
    return holes;
}

}  // namespace

void AddRoom(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 min, Vec3 max,
             const RoomDoors& doors) {
    const Vec3 size = max - min;
    const Vec3 dx{size.x, 0, 0}, dy{0, size.y, 0}, dz{0, 0, size.z};
    // An object has a single material, so floor, ceiling and walls each need their own.
    DemoObject& floor =
        NewObject(level, name + "_floor", kFloorTiles, detail.roomTexelSize, detail.maxCellSize);
    AddRect(floor, min, dx, dz, {0, 1, 0});
    DemoObject& ceiling =
        NewObject(level, name + "_ceiling", kPlanks, detail.roomTexelSize, detail.maxCellSize);
    AddRect(ceiling, {min.x, max.y, min.z}, dx, dz, {0, -1, 0});
    DemoObject& walls =
        NewObject(level, name + "_walls", kBricks, detail.roomTexelSize, detail.maxCellSize);
    // The first edge must be the one the doors are measured along: z for west and east, x for
    // south and north. The same axis of min is subtracted in HolesOf, which keeps the holes lined
    // up with the wall's corner.
    AddRect(walls, min, dz, dy, {1, 0, 0}, HolesOf(doors.west, min.z, min.y));
    AddRect(walls, {max.x, min.y, min.z}, dz, dy, {-1, 0, 0}, HolesOf(doors.east, min.z, min.y));
    AddRect(walls, min, dx, dy, {0, 0, 1}, HolesOf(doors.south, min.x, min.y));
    AddRect(walls, {min.x, min.y, max.z}, dx, dy, {0, 0, -1}, HolesOf(doors.north, min.x, min.y));
    level.rooms.push_back({name, min, max});
}

void AddPassage(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 min, Vec3 max,
                bool alongZ) {
    const Vec3 size = max - min;
    const Vec3 dx{size.x, 0, 0}, dy{0, size.y, 0}, dz{0, 0, size.z};
    DemoObject& jambs =
        NewObject(level, name + "_jambs", kBricks, detail.propTexelSize, detail.maxCellSize);
    // Only the two sides parallel to the passage get jambs; the other pair stays open so that the
    // rooms connect.
    if (alongZ) {
        AddRect(jambs, min, dz, dy, {1, 0, 0});
        AddRect(jambs, {max.x, min.y, min.z}, dz, dy, {-1, 0, 0});
    } else {
        AddRect(jambs, min, dx, dy, {0, 0, 1});
        AddRect(jambs, {min.x, min.y, max.z}, dx, dy, {0, 0, -1});
    }
    // The lintel is the same for both directions: it closes the box at max.y and faces down.
    AddRect(jambs, {min.x, max.y, min.z}, dx, dz, {0, -1, 0});
    DemoObject& sill =
        NewObject(level, name + "_sill", kDiamondPlate, detail.propTexelSize, detail.maxCellSize);
    AddRect(sill, min, dx, dz, {0, 1, 0});
    level.passages.push_back({name, min, max});
}

void AddPillar(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 base,
               float width, float height) {
    DemoObject& pillar =
        NewObject(level, name, kStoneBlocks, detail.propTexelSize, detail.maxCellSize, base);
    // For a width of 32, half is 16, plinth 22 and capital 20. Both bands are 12 high, so the
    // shaft runs from 12 to height - 12 and needs a height above 24.
    const float half = width / 2, plinth = half + 6, capital = half + 4, band = 12;
    // Plinth: its top is a frame around the shaft.
    AddBox(pillar, {-plinth, 0, -plinth}, {plinth, band, plinth}, kSkipBottom | kSkipTop);
    // Hole coordinates count from the rectangle's corner, not from the pillar's centre. With half
    // 16 and plinth 22 the hole spans 6..38 of a 44 wide square, which leaves a frame 6 wide.
    const std::vector<Hole> plinthHole{
        {plinth - half, plinth + half, plinth - half, plinth + half}};
    AddRect(pillar, {-plinth, band, -plinth}, {2 * plinth, 0, 0}, {0, 0, 2 * plinth}, {0, 1, 0},
            plinthHole);
    // The shaft has no end faces, because they would lie inside the holes of the two frames.
    AddBox(pillar, {-half, band, -half}, {half, height - band, half}, kSkipBottom | kSkipTop);
    // Capital: its underside is a frame around the shaft; its top meets the ceiling.
    AddBox(pillar, {-capital, height - band, -capital}, {capital, height, capital},
           kSkipBottom | kSkipTop);
    const std::vector<Hole> capitalHole{
        {capital - half, capital + half, capital - half, capital + half}};
    AddRect(pillar, {-capital, height - band, -capital}, {2 * capital, 0, 0}, {0, 0, 2 * capital},
            {0, -1, 0}, capitalHole);
}

void AddCrate(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 base,
              float size) {
    DemoObject& crate =
        NewObject(level, name, kCrate, detail.propTexelSize, detail.maxCellSize, base);
    // Centring x and z while y starts at 0 puts the origin in the middle of the bottom face, which
    // is left out because the crate rests on it.
    AddBox(crate, {-size / 2, 0, -size / 2}, {size / 2, size, size / 2}, kSkipBottom);
}

void AddStairs(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 start,
               float width, int steps, float rise, float run, unsigned skip) {
    DemoObject& stairs =
        NewObject(level, name, kStoneBlocks, detail.propTexelSize, detail.maxCellSize, start);
    std::vector<float> along, up;
    // One more break than there are steps: 3 steps with a run of 10 need the edges 0, 10, 20 and
    // 30.
    for (int i = 0; i <= steps; ++i) {
        along.push_back(i * run);
        up.push_back(i * rise);
    }
    for (int i = 0; i < steps; ++i) {
        // Each step is a tread and the riser in front of it. With rise 8 and run 12, step 1 has
        // its tread at y = 16 over z = 12..24 and its riser at z = 12 from y = 8 to 16.
        AddRect(stairs, {0, (i + 1) * rise, i * run}, {width, 0, 0}, {0, 0, run}, {0, 1, 0});
        AddRect(stairs, {0, i * rise, i * run}, {width, 0, 0}, {0, rise, 0}, {0, 0, -1});
    }
    // The side walls follow the steps' profile: the cell in column i, row j is solid when j <= i.
    auto underSteps = [](int i, int j) { return j <= i; };
    if (!(skip & kSkipLeft))
        AddGrid(stairs, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, along, up, {-1, 0, 0}, underSteps);
    if (!(skip & kSkipRight))
        AddGrid(stairs, {width, 0, 0}, {0, 0, 1}, {0, 1, 0}, along, up, {1, 0, 0}, underSteps);
    if (!(skip & kSkipFar)) {
        // The back stands behind the last tread and is as high as the whole flight.
        AddRect(stairs, {0, 0, steps * run}, {width, 0, 0}, {0, steps * rise, 0}, {0, 0, 1});
    }
}

void AddRamp(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 start,
             float width, float length, float rise) {
    DemoObject& ramp =
        NewObject(level, name, kDiamondPlate, detail.propTexelSize, detail.maxCellSize, start);
    // The second edge slopes, so the front vector here is not the exact normal; it tells which
    // side of the surface is seen.
    AddRect(ramp, {0, 0, 0}, {width, 0, 0}, {0, rise, length}, {0, 1, 0});
    // Each side is a right triangle that grows from no height at z = 0 to the full rise at z =
    // length. No back or bottom face is made.
    AddTriangle(ramp, {0, 0, 0}, {0, 0, length}, {0, rise, length}, {-1, 0, 0});
    AddTriangle(ramp, {width, 0, 0}, {width, 0, length}, {width, rise, length}, {1, 0, 0});
}

void AddPlatform(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 min,
                 Vec3 max, unsigned skip) {
    DemoObject& platform =
        NewObject(level, name, kPlanks, detail.propTexelSize, detail.maxCellSize);
    AddBox(platform, min, max, skip);
}

void AddVent(DemoLevel& level, const Detail& detail, const std::string& name, Vec3 corner,
             Vec3 edgeA, Vec3 edgeB, Vec3 front) {
    // The cell size is 0 whatever the level's detail asks for, so a grate stays one uncut
    // rectangle.
    DemoObject& vent = NewObject(level, name, kGrate, detail.propTexelSize, 0);
    AddRect(vent, corner, edgeA, edgeB, front);
}

void AddLight(DemoLevel& level, bool dynamic, uint32_t falloff, bool castShadows, Vec3 position,
              uint8_t red, uint8_t green, uint8_t blue, float range) {
    DemoLight light;
    light.isDynamic = dynamic ? 1 : 0;
    light.falloff = falloff;
    light.castShadows = castShadows ? 1 : 0;
    light.position = position;
    light.red = red;
    light.green = green;
    light.blue = blue;
    light.range = range;
    level.lights.push_back(light);
}

}  // namespace mkdemo

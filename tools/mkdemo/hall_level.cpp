/*
 * Builds a benchmark level as one doorless room filled with a square grid of props and lights. The
 * scale fixes the row count, which sets the floor size, and everything is placed from the same
 * half-width so the hall stays centred on x = z = 0. The room, props and lights are all appended
 * to one level, which is returned by value.
 */
#include "mkdemo/hall_level.h"

#include <string>

#include "mkdemo/room_builder.h"

namespace mkdemo {

namespace {

constexpr float kFloor = -56;
constexpr float kCeiling = 104;
// Pillars and crates stand on a square grid of this pitch; a light hangs over every third
// crossing of it.
constexpr float kPitch = 64;
constexpr float kPillarWidth = 24;
constexpr float kCrateSize = 28;

}  // namespace

DemoLevel BuildHallLevel(int scale) {
    DemoLevel level;
    const bool tiny = scale <= 0;
    level.lightmapSize = tiny ? 64 : 256;
    const int rows = tiny ? 2 : 6 * scale;
    // One pitch more than the rows keeps the outer props a full pitch from the walls: 2 rows give
    // side 192, half 96 and crossings at -32 and 32.
    const float side = (rows + 1) * kPitch;
    const float half = side / 2;
    const Detail detail = tiny ? Detail{8, 4, 0} : Detail{4, 3, 16};
    AddRoom(level, detail, "hall", {-half, kFloor, -half}, {half, kCeiling, half}, {});
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < rows; ++j) {
            const float x = -half + (i + 1) * kPitch, z = -half + (j + 1) * kPitch;
            const std::string name = std::to_string(i) + "_" + std::to_string(j);
            if ((i + j) % 2 == 0) {
                AddPillar(level, detail, "pillar_" + name, {x, kFloor, z}, kPillarWidth,
                          kCeiling - kFloor);
            } else {
                AddCrate(level, detail, "crate_" + name, {x, kFloor, z}, kCrateSize);
            }
        }
    }
    const uint8_t palette[3][3] = {{255, 210, 150}, {150, 190, 255}, {200, 255, 180}};
    int lights = 0;
    for (int i = 0; i + 1 < rows; i += 3) {
        for (int j = 0; j + 1 < rows; j += 3) {
            // The extra half pitch puts a light midway between four crossings, clear of the props.
            const float x = -half + (i + 1.5f) * kPitch, z = -half + (j + 1.5f) * kPitch;
            const uint8_t* color = palette[lights % 3];
            // Every fourth light is dynamic, while colour and falloff repeat together every three.
            AddLight(level, lights % 4 == 3, static_cast<uint32_t>(lights % 3), true,
                     {x, 0, z}, color[0], color[1], color[2], 320);
            ++lights;
        }
    }
    // The small hall also gets a dynamic light.
    if (tiny) AddLight(level, true, 2, true, {half - 24, 24, half - 24}, 120, 160, 255, 200);
    return level;
}

}  // namespace mkdemo

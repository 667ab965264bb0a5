#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mkdemo/demo_object.h"

namespace mkdemo {

struct DemoLight {
    uint32_t isDynamic = 0;
    uint32_t falloff = 2;
    uint32_t castShadows = 1;
    Vec3 position;
    uint8_t red = 0, green = 0, blue = 0;
    float range = 150;
};

// Open space of the level: a room between its floor, ceiling and walls, or a passage through
// a wall between two rooms.
struct RoomBox {
    std::string name;
    Vec3 min, max;
};

// A generated level before it is written: its objects, open spaces and lights.
struct DemoLevel {
    std::vector<DemoObject> objects;
    std::vector<RoomBox> rooms;
    std::vector<RoomBox> passages;
    std::vector<DemoLight> lights;
    uint32_t lightmapSize = 128;
    uint8_t ambientRed = 20, ambientGreen = 20, ambientBlue = 20;
};

// Scale 0 is a tiny level for tests, 1 the demo, 2 and more the demo with a wing of
// scale x scale extra rooms whose surfaces are finely cut, for benchmarks.
DemoLevel BuildDemoLevel(int scale);

}  // namespace mkdemo

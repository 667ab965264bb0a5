#pragma once

#include <optional>

#include "level/level.h"

// An axis-aligned box in world units.
struct Box {
    float low[3];
    float high[3];
};

// The box around every vertex of the level's kind-1 objects, the ones that are drawn, as the
// level's loading leaves them in world space. A vertex with a coordinate that is no finite
// number is left out. Nothing for a level without such a vertex.
std::optional<Box> DrawnLevelBounds(const Level& level);

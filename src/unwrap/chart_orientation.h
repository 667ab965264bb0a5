#pragma once

#include <vector>

#include "unwrap/vec.h"

namespace unwrap {

// Rotates the points about the origin so that their smallest-area bounding rectangle is
// axis-aligned and at least as wide as it is tall: charts then waste the least room.
void AlignToSmallestBox(std::vector<Vec2>& points);

}  // namespace unwrap

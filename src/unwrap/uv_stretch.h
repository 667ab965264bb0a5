#pragma once

#include "unwrap/vec.h"

namespace unwrap {

// Singular values of the linear map taking a 3D triangle onto its UV triangle: how far the
// UVs stretch (largest) and squash (smallest) the surface. Both are zero for a degenerate
// triangle; orientation is ignored.
struct Stretch {
    double largest = 0;
    double smallest = 0;
};

Stretch TriangleStretch(const Vec3 p[3], const Vec2 uv[3]);

}  // namespace unwrap

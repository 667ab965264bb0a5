#pragma once

#include <array>
#include <cstdint>

#include "interchange/source_scene.h"

namespace interchange {

struct DroppedTriangles {
    uint64_t notFinite = 0;  // a corner with a NaN or infinite coordinate
    uint64_t zeroArea = 0;   // no area at the scene's scale: no plane, no texels
};

// Removes the triangles the level cannot hold, and zeroes non-finite positions so nothing
// downstream meets them. Meshes left without triangles are removed.
DroppedTriangles DropUnusableTriangles(SourceScene& scene);

// The box around every position used by a triangle: min x, y, z, max x, y, z. All zero for
// a scene without triangles.
std::array<float, 6> SceneBounds(const SourceScene& scene);

}  // namespace interchange

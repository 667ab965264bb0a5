#pragma once

#include <cstdint>
#include <vector>

#include "unwrap/unwrap.h"

// Meshes made in code for the unwrapper's tests and benchmark. Front faces are
// counter-clockwise seen from outside (from inside for rooms).
namespace unwrap_meshes {

struct Mesh {
    std::vector<float> positions;
    std::vector<uint32_t> indices;

    unwrap::UnwrapMesh View() const { return {positions, indices}; }
    size_t TriangleCount() const { return indices.size() / 3; }
    // Adds `part` moved by (dx, dy, dz).
    void Append(const Mesh& part, float dx, float dy, float dz);
};

// A flat square of side `size` in the z = 0 plane facing +z, `cells` squares per side.
Mesh Grid(int cells, float size);
// A closed box of the given sides centred on the origin, each face `cells` squares per side;
// facing inwards for a room.
Mesh Box(int cells, float sizeX, float sizeY, float sizeZ, bool inward);
// A sphere made from a subdivided cube, each face `cells` squares per side (12 * cells^2
// triangles), its radius varied by `bumps` times a smooth pattern of hills.
Mesh Sphere(int cells, float radius, float bumps);
Mesh Torus(int ringSegments, int tubeSegments, float ringRadius, float tubeRadius);
// A closed cylinder along z with its base at z = 0.
Mesh Cylinder(int segments, int rows, float radius, float height);
// A room with a few crates and a pillar in it.
Mesh BoxRoom();
// Cylinders and boxes of several sizes, like an engine block with its pistons and pipes.
Mesh Engine();

}  // namespace unwrap_meshes

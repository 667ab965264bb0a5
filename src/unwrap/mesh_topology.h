#pragma once

#include <cstdint>
#include <vector>

#include "unwrap/unwrap.h"
#include "unwrap/vec.h"

namespace unwrap {

// What the chart builder needs to know about the source mesh. Vertices at the same position
// are welded, so meshes exported with split vertices still hold together.
struct MeshTopology {
    std::vector<Vec3> positions;           // one per welded vertex
    std::vector<uint32_t> cornerVertex;    // welded vertex of every triangle corner
    std::vector<Vec3> normal;              // unit face normal, zero for degenerate faces
    std::vector<double> area;              // zero for degenerate faces
    std::vector<uint8_t> degenerate;       // zero area, repeated vertex or not finite
    // Per corner c of triangle t (the edge from corner c to c + 1): the triangle across that
    // edge when the two may share a chart, else -1. Boundary, non-manifold and mismatched
    // winding edges, and edges bending more than the hard angle, have none.
    std::vector<int32_t> neighbor;

    uint32_t triangleCount() const { return static_cast<uint32_t>(area.size()); }
};

MeshTopology BuildTopology(const UnwrapMesh& mesh, double hardAngleDegrees);

}  // namespace unwrap

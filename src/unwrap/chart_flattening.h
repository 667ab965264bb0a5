#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "unwrap/mesh_topology.h"
#include "unwrap/vec.h"

namespace unwrap {

// A chart laid flat, in world units: its UV area equals its surface area.
struct FlatChart {
    std::vector<uint32_t> faces;                   // source triangles
    std::vector<uint32_t> vertices;                // welded vertex of each chart vertex
    std::vector<std::array<uint32_t, 3>> corners;  // chart vertices of each face
    std::vector<Vec2> uv;                          // one per chart vertex
};

// Flattens charts: flat ones by projection onto their mean plane, curved ones by a conformal
// map. A chart that folds (a face turned over) or stretches a face past `maxStretch` either
// way is split and its pieces flattened again. `splits` counts the splits.
std::vector<FlatChart> FlattenCharts(const MeshTopology& topology,
                                     std::vector<std::vector<uint32_t>> charts, double maxStretch,
                                     int& splits);

}  // namespace unwrap

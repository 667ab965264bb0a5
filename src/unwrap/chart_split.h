#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "unwrap/mesh_topology.h"

namespace unwrap {

// Cuts a chart of at least two faces in half across the longest side of its bounding box, by
// the median face centre, and returns the connected pieces of both halves; each is smaller
// than the chart. `scratch` holds -1 for every face of the mesh and is left that way.
std::vector<std::vector<uint32_t>> SplitChart(const MeshTopology& topology,
                                              std::span<const uint32_t> faces,
                                              std::vector<int32_t>& scratch);

}  // namespace unwrap

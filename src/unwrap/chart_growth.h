#pragma once

#include <cstdint>
#include <vector>

#include "unwrap/mesh_topology.h"

namespace unwrap {

// Grows charts over the joinable edges of `topology`, each from a seed face outwards in order
// of distance, taking a face only while its normal stays within `coneDegrees` of the chart's
// area-weighted mean normal. Degenerate faces join no chart. Returns the faces of each chart.
std::vector<std::vector<uint32_t>> GrowCharts(const MeshTopology& topology, double coneDegrees);

}  // namespace unwrap

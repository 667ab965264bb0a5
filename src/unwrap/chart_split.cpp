/*
 * Cuts a chart in two at the median face along its longest axis, then flood-fills each half over
 * joined edges, since a cut may leave a half in several parts. `scratch` labels waiting faces 0 or
 * 1; it must arrive as -1 for every face of the mesh, which confines the fill to this chart, and
 * is returned that way for reuse.
 */
#include "unwrap/chart_split.h"

#include <algorithm>

namespace unwrap {
namespace {

// Three times the centroid's coordinate; the factor does not matter, as the sums are only compared
// with each other.
double CentreOn(const MeshTopology& topology, uint32_t t, int axis) {
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
        Vec3 p = topology.positions[topology.cornerVertex[size_t{t} * 3 + c]];
        sum += axis == 0 ? p.x : axis == 1 ? p.y : p.z;
    }
    return sum;
}

}  // namespace

std::vector<std::vector<uint32_t>> SplitChart(const MeshTopology& topology,
                                              std::span<const uint32_t> faces,
                                              std::vector<int32_t>& scratch) {
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (uint32_t t : faces) {
        for (int axis = 0; axis < 3; ++axis) {
            double centre = CentreOn(topology, t, axis);
            low[axis] = std::min(low[axis], centre);
            high[axis] = std::max(high[axis], centre);
        }
    }
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (high[a] - low[a] > high[axis] - low[axis]) axis = a;
    }
    std::vector<uint32_t> sorted(faces.begin(), faces.end());
    // Five faces split into 2 and 3. From two faces up neither half is empty, so each piece is
    // smaller than the chart and repeated splitting comes to an end.
    auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
    std::nth_element(sorted.begin(), middle, sorted.end(), [&](uint32_t a, uint32_t b) {
        return CentreOn(topology, a, axis) < CentreOn(topology, b, axis);
    });
    for (auto it = sorted.begin(); it != sorted.end(); ++it) scratch[*it] = it < middle ? 0 : 1;

    std::vector<std::vector<uint32_t>> pieces;
    std::vector<uint32_t> stack;
    for (uint32_t seed : sorted) {
        int32_t half = scratch[seed];
        if (half < 0) continue;
        std::vector<uint32_t>& piece = pieces.emplace_back();
        scratch[seed] = -1;
        stack.push_back(seed);
        while (!stack.empty()) {
            uint32_t t = stack.back();
            stack.pop_back();
            piece.push_back(t);
            for (int c = 0; c < 3; ++c) {
                int32_t n = topology.neighbor[size_t{t} * 3 + c];
                if (n >= 0 && scratch[n] == half) {
                    // Cleared on pushing, not popping, so a face reached from two sides is stacked
                    // once.
                    scratch[n] = -1;
                    stack.push_back(static_cast<uint32_t>(n));
                }
            }
        }
    }
    return pieces;
}

}  // namespace unwrap

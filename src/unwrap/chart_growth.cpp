/*
 * Partitions faces into connected charts, taking each still unclaimed, non-degenerate face in
 * index order as the next seed. From the seed a chart spreads as in Dijkstra's algorithm: the heap
 * yields the candidate with the shortest path over face centroids, which joins if its normal suits
 * the chart so far and then offers its neighbours.
 */
#include "unwrap/chart_growth.h"

#include <cmath>
#include <numbers>
#include <queue>

namespace unwrap {
namespace {

Vec3 Centroid(const MeshTopology& topology, uint32_t t) {
    const uint32_t* v = &topology.cornerVertex[size_t{t} * 3];
    return (topology.positions[v[0]] + topology.positions[v[1]] + topology.positions[v[2]]) *
           (1.0 / 3.0);
}

struct Candidate {
    double distance;
    uint32_t triangle;
    // Used through std::greater, this turns the priority queue into a min-heap.
    bool operator>(const Candidate& other) const { return distance > other.distance; }
};

}  // namespace

std::vector<std::vector<uint32_t>> GrowCharts(const MeshTopology& topology, double coneDegrees) {
    uint32_t count = topology.triangleCount();
    double minCos = std::cos(coneDegrees * std::numbers::pi / 180.0);
    std::vector<Vec3> centroid(count);
    for (uint32_t t = 0; t < count; ++t) centroid[t] = Centroid(topology, t);

    std::vector<int32_t> chartOf(count, -1);
    // Holding the chart's index instead of a flag saves a reset per chart: a face refused by chart
    // 3 is still open to chart 4.
    std::vector<int32_t> rejectedBy(count, -1);  // last chart that turned the face away
    std::vector<std::vector<uint32_t>> charts;
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> frontier;
    for (uint32_t seed = 0; seed < count; ++seed) {
        if (topology.degenerate[seed] || chartOf[seed] >= 0) continue;
        auto chart = static_cast<int32_t>(charts.size());
        std::vector<uint32_t>& faces = charts.emplace_back();
        Vec3 normalSum{};
        Vec3 meanNormal = topology.normal[seed];
        frontier.push({0.0, seed});
        while (!frontier.empty()) {
            Candidate next = frontier.top();
            frontier.pop();
            uint32_t t = next.triangle;
            // A face is queued once per neighbour that reaches it; the nearest entry settles it
            // and the later ones are dropped here.
            if (chartOf[t] >= 0 || rejectedBy[t] == chart) continue;
            // Tested against the mean at the time of popping, so the order of growth affects the
            // result.
            if (Dot(topology.normal[t], meanNormal) < minCos) {
                rejectedBy[t] = chart;
                continue;
            }
            chartOf[t] = chart;
            faces.push_back(t);
            normalSum = normalSum + topology.normal[t] * topology.area[t];
            meanNormal = Normalized(normalSum);
            for (int c = 0; c < 3; ++c) {
                int32_t n = topology.neighbor[size_t{t} * 3 + c];
                if (n < 0 || chartOf[n] >= 0 || rejectedBy[n] == chart) continue;
                frontier.push({next.distance + Length(centroid[n] - centroid[t]),
                               static_cast<uint32_t>(n)});
            }
        }
    }
    return charts;
}

}  // namespace unwrap

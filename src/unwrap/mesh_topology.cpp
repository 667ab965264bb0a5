/*
 * Turns an indexed triangle list into welded vertices, per-face measures and face adjacency.
 * Corners are first mapped to welded vertices, so that faces meeting at equal positions produce
 * the same edge keys. Faces that pass the shape tests then each emit three half-edges, and sorting
 * these by key brings the sides of an edge together for pairing. Rejected faces emit none, so they
 * never become anyone's neighbour.
 */
#include "unwrap/mesh_topology.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

namespace unwrap {
namespace {

// Faces thinner than this share of their longest edge squared cannot be flattened reliably.
constexpr double kDegenerateRatio = 1e-12;

// Sorting puts equal positions side by side, and the first of each group adds the welded position.
// The result maps source vertices to welded ones: for positions A, B, A with A sorting first it is
// 0, 1, 0. Since bits are compared, 0.0 and -0.0 stay apart.
std::vector<uint32_t> WeldVertices(const UnwrapMesh& mesh, std::vector<Vec3>& positions) {
    size_t count = mesh.positions.size() / 3;
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i) order[i] = i;
    // Compared as bit patterns: NaN would break the sort's ordering.
    auto key = [&](uint32_t v) {
        const float* p = &mesh.positions[size_t{v} * 3];
        return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(p[0]), std::bit_cast<uint32_t>(p[1]),
                                       std::bit_cast<uint32_t>(p[2])};
    };
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    std::vector<uint32_t> welded(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = order[i];
        if (i == 0 || key(order[i - 1]) != key(v)) {
            const float* p = &mesh.positions[size_t{v} * 3];
            positions.push_back({p[0], p[1], p[2]});
        }
        welded[v] = static_cast<uint32_t>(positions.size() - 1);
    }
    return welded;
}

bool Finite(Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

struct HalfEdge {
    uint64_t key;     // smaller vertex in the high half
    uint32_t corner;  // triangle * 3 + corner
    bool forward;     // runs from the smaller vertex to the larger
};

}  // namespace

MeshTopology BuildTopology(const UnwrapMesh& mesh, double hardAngleDegrees) {
    MeshTopology topology;
    std::vector<uint32_t> welded = WeldVertices(mesh, topology.positions);
    size_t triangles = mesh.indices.size() / 3;
    topology.cornerVertex.resize(triangles * 3);
    topology.normal.assign(triangles, Vec3{});
    topology.area.assign(triangles, 0.0);
    // Faces start out degenerate and without neighbours, so each `continue` below leaves a
    // complete, consistent entry.
    topology.degenerate.assign(triangles, 1);
    topology.neighbor.assign(triangles * 3, -1);

    std::vector<HalfEdge> edges;
    edges.reserve(triangles * 3);
    for (size_t t = 0; t < triangles; ++t) {
        uint32_t* v = &topology.cornerVertex[t * 3];
        for (int c = 0; c < 3; ++c) v[c] = welded[mesh.indices[t * 3 + c]];
        if (v[0] == v[1] || v[1] == v[2] || v[2] == v[0]) continue;
        Vec3 p0 = topology.positions[v[0]], p1 = topology.positions[v[1]];
        Vec3 p2 = topology.positions[v[2]];
        if (!Finite(p0) || !Finite(p1) || !Finite(p2)) continue;
        Vec3 cross = Cross(p1 - p0, p2 - p0);
        double longest = std::max({Dot(p1 - p0, p1 - p0), Dot(p2 - p1, p2 - p1),
                                   Dot(p0 - p2, p0 - p2)});
        double doubleArea = Length(cross);
        // `longest` is a squared length, so the test does not depend on the mesh's scale: with a
        // longest edge of 10 the double area must exceed 1e-10.
        if (!std::isfinite(doubleArea) || !(doubleArea > kDegenerateRatio * longest)) continue;
        topology.degenerate[t] = 0;
        topology.area[t] = 0.5 * doubleArea;
        topology.normal[t] = cross * (1.0 / doubleArea);
        for (uint32_t c = 0; c < 3; ++c) {
            uint32_t a = v[c], b = v[(c + 1) % 3];
            // An edge from 7 to 3 gets 3 in the high half, 7 in the low half and `forward` false.
            // The face across it, if wound alike, runs 3 to 7 and gets the same key with `forward`
            // true.
            uint64_t key = (uint64_t{std::min(a, b)} << 32) | std::max(a, b);
            edges.push_back({key, static_cast<uint32_t>(t * 3 + c), a < b});
        }
    }

    std::sort(edges.begin(), edges.end(),
              [](const HalfEdge& a, const HalfEdge& b) { return a.key < b.key; });
    double minCos = std::cos(hardAngleDegrees * std::numbers::pi / 180.0);
    for (size_t i = 0; i < edges.size();) {
        size_t end = i + 1;
        while (end < edges.size() && edges[end].key == edges[i].key) ++end;
        // Only an edge with exactly two faces running it in opposite directions joins them.
        if (end - i == 2 && edges[i].forward != edges[i + 1].forward) {
            // Dividing a corner by 3 gives its triangle: corner 7 is the edge of triangle 2 that
            // starts at its corner 1.
            uint32_t a = edges[i].corner, b = edges[i + 1].corner;
            // The cosine falls as the angle grows, so this accepts bends up to the hard angle.
            // Both normals have unit length, because only accepted faces emitted edges.
            if (Dot(topology.normal[a / 3], topology.normal[b / 3]) >= minCos) {
                topology.neighbor[a] = static_cast<int32_t>(b / 3);
                topology.neighbor[b] = static_cast<int32_t>(a / 3);
            }
        }
        i = end;
    }
    return topology;
}

}  // namespace unwrap

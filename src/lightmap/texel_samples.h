#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/face_plane.h"
#include "lightmap/lightmap.h"
#include "lightmap/sample_patterns.h"

// Most points a texel is lit at.
constexpr uint32_t kMaxTexelSamples = 64;

// A point of a texel's footprint on the faces of its object, with the plane it lies in.
struct FootprintPoint {
    float position[3];
    const FacePlane* plane;
};

// `count` points spread over the square of a covered texel (row, column) of the lightmap, the
// same stratified pattern in every texel, each placed on the texel's own face or, past its
// edges, on another face of the same object. Points on none are left out; the texel's centre
// stands in when all are. Returns how many were written (at most min(count, kMaxTexelSamples));
// a count of 1 gives the texel's centre itself.
uint32_t TexelFootprint(const Lightmap& lightmap, uint32_t row, uint32_t column, uint32_t count,
                        FootprintPoint points[kMaxTexelSamples]);

// Whether a neighbour's rays serve the texel too: covered, by the same object, in the same plane.
inline bool SharesRays(const LightmapTexel& texel, const LightmapTexel& neighbour) {
    if (neighbour.object != texel.object || !neighbour.object) return false;
    const FacePlane& a = *texel.plane;
    const FacePlane& b = *neighbour.plane;
    return a.normal[0] == b.normal[0] && a.normal[1] == b.normal[1] && a.normal[2] == b.normal[2] &&
           a.distance == b.distance;
}

// Calls visit(neighbour, weight) for every texel within `reach` rows and columns of covered
// texel t (itself included) that shares its rays, in grid order, with the tent weight
// (reach + 1 - row distance) x (reach + 1 - column distance). `buried(texel)` marks texels whose
// rays mostly start inside a solid; they lend their rays to no other texel and borrow none.
// `shares(neighbour)` tells whether a texel shares t's rays.
template <typename Shares, typename Buried, typename Visit>
void ForTentNeighbours(const Lightmap& lightmap, size_t t, uint32_t reach, Shares shares,
                       Buried buried, Visit visit) {
    const int64_t size = lightmap.size, r0 = static_cast<int64_t>(t) / size;
    const int64_t c0 = static_cast<int64_t>(t) % size, far = reach;
    for (int64_t r = std::max<int64_t>(r0 - far, 0); r <= std::min(r0 + far, size - 1); ++r) {
        for (int64_t c = std::max<int64_t>(c0 - far, 0); c <= std::min(c0 + far, size - 1); ++c) {
            const size_t neighbour = static_cast<size_t>(r * size + c);
            if (neighbour != t && (buried(neighbour) || buried(t))) continue;
            if (!shares(neighbour)) continue;
            const int64_t dr = r > r0 ? r - r0 : r0 - r, dc = c > c0 ? c - c0 : c0 - c;
            visit(neighbour, static_cast<uint32_t>((far + 1 - dr) * (far + 1 - dc)));
        }
    }
}

// ForTentNeighbours over the texels that share t's rays (SharesRays).
template <typename Buried, typename Visit>
void ForRaySharers(const Lightmap& lightmap, size_t t, uint32_t reach, Buried buried, Visit visit) {
    const LightmapTexel& texel = lightmap.texels[t];
    ForTentNeighbours(
        lightmap, t, reach,
        [&](size_t neighbour) { return SharesRays(texel, lightmap.texels[neighbour]); }, buried,
        visit);
}

// Every texel of the lightmap numbered by the rays it shares: two texels share rays (SharesRays)
// exactly when they have the same number and it is not kSharesWithNone, the number of uncovered
// texels and of texels whose plane is not a number, which share with no texel, not even
// themselves.
constexpr uint32_t kSharesWithNone = ~0u;
std::vector<uint32_t> RaySharingGroups(const Lightmap& lightmap);

// ForRaySharers with the lightmap's RaySharingGroups: the same texels, weights and order for
// the cost of one comparison per neighbour.
template <typename Buried, typename Visit>
void ForRaySharers(const Lightmap& lightmap, const std::vector<uint32_t>& groups, size_t t,
                   uint32_t reach, Buried buried, Visit visit) {
    const uint32_t group = groups[t];
    ForTentNeighbours(
        lightmap, t, reach,
        [&](size_t neighbour) { return group != kSharesWithNone && groups[neighbour] == group; },
        buried, visit);
}

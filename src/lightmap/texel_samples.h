#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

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
    return a.normal[0] == b.normal[0] && a.normal[1] == b.normal[1] &&
           a.normal[2] == b.normal[2] && a.distance == b.distance;
}

// Calls visit(neighbour) for every texel within kShareReach rows and columns of covered texel
// t (itself included) that shares its rays, in grid order. `buried(neighbour)` marks texels
// whose rays mostly start inside a solid; they lend their rays to no other texel.
template <typename Buried, typename Visit>
void ForRaySharers(const Lightmap& lightmap, size_t t, Buried buried, Visit visit) {
    const int64_t size = lightmap.size, reach = kShareReach;
    const int64_t row = static_cast<int64_t>(t) / size, column = static_cast<int64_t>(t) % size;
    for (int64_t r = std::max<int64_t>(row - reach, 0); r <= std::min(row + reach, size - 1); ++r) {
        for (int64_t c = std::max<int64_t>(column - reach, 0); c <= std::min(column + reach, size - 1);
             ++c) {
            const size_t neighbour = static_cast<size_t>(r * size + c);
            if (neighbour != t && (buried(neighbour) || buried(t))) continue;
            if (SharesRays(lightmap.texels[t], lightmap.texels[neighbour])) visit(neighbour);
        }
    }
}

#pragma once

#include <cstdint>

#include "lightmap/ray_scene.h"
#include "lightmap/sample_patterns.h"
#include "lights/light.h"

// The share of `samples` shadow segments to `point` that are free, one from each point of a
// disc across `axis` (unit length): a stratified set shifted by `seed`, spread over the disc's
// two in-plane axes. `origin(dx, dy, u, v, from)` turns a point of the unit disc (dx, dy) on
// the axes u and v into the segment's start.
template <typename Origin>
double FreeShareOverDisc(const double axis[3], const float point[3], uint32_t samples,
                         uint64_t seed, const RayScene& scene, Origin origin) {
    double u[3], v[3];
    OrthonormalBasis(axis, u, v);
    uint32_t free = 0;
    uint32_t hint = RayScene::kNoHint;
    for (uint32_t i = 0; i < samples; ++i) {
        double x, y, dx, dy;
        SquarePoint(i, samples, seed, x, y);
        DiscPoint(x, y, dx, dy);
        float from[3];
        origin(dx, dy, u, v, from);
        if (!scene.SegmentBlocked(from, point, hint)) ++free;
    }
    return static_cast<double>(free) / samples;
}

// The share of a light with a radius that a point sees, for penumbrae. The light is a sphere;
// from the point it looks like the disc of its radius turned toward the point, so `samples`
// points spread evenly over that disc (a stratified set shifted by `seed`) are each tested with
// a shadow segment to the point. 1 when every segment is free, 0 when every one is blocked.
double LightVisibility(const Light& light, const float point[3], uint32_t samples, uint64_t seed,
                       const RayScene& scene);

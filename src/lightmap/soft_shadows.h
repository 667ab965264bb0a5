#pragma once

#include <cstdint>

#include "lights/light.h"

class RayScene;

// The share of a light with a radius that a point sees, for penumbrae. The light is a sphere;
// from the point it looks like the disc of its radius turned toward the point, so `samples`
// points spread evenly over that disc (a stratified set shifted by `seed`) are each tested with
// a shadow segment to the point. 1 when every segment is free, 0 when every one is blocked.
double LightVisibility(const Light& light, const float point[3], uint32_t samples, uint64_t seed,
                       const RayScene& scene);

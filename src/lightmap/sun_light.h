#pragma once

#include <cstdint>

#include "level/level.h"
#include "lights/light.h"

class RayScene;

// A sun lights every texel facing it along parallel rays. Its shadow segments run from the
// texel back toward the sun to a point `reach` away, past the level's box whatever the texel:
// the exact search of any other segment then decides them. The direction grids are built
// around one point a light shines from, which a sun has not, so its segments take the plain
// search (or the ray scene's) every time.

// The length of a sun's shadow segments for the level: the diagonal of the box around its
// kind-1 objects, and one more, so a segment from any of their texels ends outside it.
float SunReach(const Level& level);

// Where the shadow segment of the sun ending at `to` starts, for the unit `direction` the
// sunlight travels along.
void SunShadowOrigin(const Light& light, const double direction[3], const float to[3],
                     float from[3]);

// The share of the sun's disc a point sees, for penumbrae: `samples` directions spread evenly
// over the disc (a stratified set shifted by `seed`, as a light's radius is sampled), each
// tested with a shadow segment to the point. 1 when every segment is free.
double SunVisibility(const Light& light, const float point[3], uint32_t samples, uint64_t seed,
                     const RayScene& scene);

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lightmap/lightmap.h"

class RayScene;

// The colour of the sky along a unit direction, red, green, blue: `horizon` at the horizon and
// below it, `zenith` straight up, blended in proportion to the direction's height between.
std::array<double, 3> SkyColour(const std::array<float, 3>& zenith,
                                const std::array<float, 3>& horizon, const float direction[3]);

// The sky's light on every texel of the lightmap, three floats a texel in the lightmap's order
// of channels, blue, green, red; 0 on uncovered texels. Each covered texel traces its part of
// the shared set of `rays` cosine-weighted directions (OcclusionSharing, as the ambient
// occlusion does) and takes its neighbours' on the same plane as well (ForRaySharers), all
// weighted alike so that a whole block of them gives the mean over the whole set; a ray
// that meets no face at any distance brings the sky's colour along it. With the rays spread as
// the cosine, the plain mean of what they bring is the irradiance over pi: a texel open to the
// whole of a uniform sky gets the sky's colour, as one open to the ambient light gets the
// ambient colour. A face met from behind blocks like any other, and a texel whose rays mostly
// start inside a solid lends them to no neighbour.
std::vector<float> GatherSkyLight(const Lightmap& lightmap, const std::array<float, 3>& zenith,
                                  const std::array<float, 3>& horizon, uint32_t rays,
                                  const RayScene& scene, uint32_t threads);

#pragma once

#include <cstdint>
#include <vector>

#include "lightmap/texel_numbering.h"

class RayScene;

// The light reflected between surfaces `bounces` times, as irradiance per texel (three floats
// per number of `numbering`, in the units of the direct fields). `direct` is the lights'
// direct light on every texel, `albedo` every texel's reflectance (TexelAlbedo); both are
// numbered the same way. The sum of bounces 1 to `bounces`, each texel's gathered from `rays`
// directions (BounceSharing: at least 49, at most kMostSharedRays).
std::vector<float> GatherBounceLight(const TexelNumbering& numbering,
                                     const std::vector<float>& direct,
                                     const std::vector<float>& albedo, uint32_t bounces,
                                     uint32_t rays, const RayScene& scene, uint32_t threads);

#pragma once

#include <vector>

#include "lightmap/lightmap.h"

class RayScene;

// The share of the hemisphere above each covered texel of the lightmap (cosine-weighted, as a
// surface receives light) from which no face lies within `distance`: 1 in the open, lower in
// corners and where objects stand on the surface; uncovered texels get 1. Each texel traces
// its part of the shared set of `rays` directions (OcclusionSharing) for their nearest hits and
// takes the rays of its neighbours on the same plane as well (ForRaySharers), so shares come
// from up to `rays` rays (at least 25, at most kMostSharedRays). A face met from behind within
// the distance occludes like any other.
std::vector<float> UnoccludedShares(const Lightmap& lightmap, float distance, uint32_t rays,
                                    const RayScene& scene, uint32_t threads);

#pragma once

#include <cstdint>
#include <vector>

#include "lightmap/bake_inputs.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/shadow_index.h"
#include "lightmap/shadow_ray.h"

// Calculates the dynamic lightmaps of the job's slots of one dynamic light: per slot, this
// light alone on black covered texels, EmptyMarker on uncovered ones, then the filters that
// the settings' dlmBlur and dlmFill choose. Shadows are cast with the cache and counters of
// `shadows`, through `shadowIndex` when given. `colours` gets one buffer per slot of the job,
// in its order. Returns 0, with nothing calculated, when memory is short.
int CalculateDynamicLightmap(const BakeScene& scene, const DynamicLightJob& job,
                             const BakeSettings& settings, const ShadowIndex* shadowIndex,
                             ShadowState& shadows, std::vector<ColourBuffer>& colours);

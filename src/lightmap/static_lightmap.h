#pragma once

#include <cstdint>

#include "lightmap/bake_inputs.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/shadow_index.h"
#include "lightmap/shadow_ray.h"

class QualityBake;

// Calculates the colours of one static lightmap of the scene: the ambient colour plus every
// static light that reaches it, with shadows (cast with the cache and counters of `shadows`,
// through `shadowIndex` when given), falloff and the channel cap, or, when `quality` is given,
// its light beyond direct light; uncovered texels borrow their source texel's colour. `lit`
// gets that (the lightmap file's colours), `blurred` the same after the blur (the texture
// surface's). Returns 0, with the shadow state untouched, when memory is short.
int CalculateLightmap(const BakeScene& scene, uint32_t lightmapIndex, const BakeSettings& settings,
                      const ShadowIndex* shadowIndex, const QualityBake* quality,
                      ShadowState& shadows, ColourBuffer& lit, ColourBuffer& blurred);

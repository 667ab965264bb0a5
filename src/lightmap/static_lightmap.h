#pragma once

#include <cstdint>

#include "lightmap/bake_settings.h"
#include "lightmap/shadow_index.h"

class QualityBake;

// Calculates one static lightmap: the ambient colour plus every static light that reaches it,
// with shadows, falloff and the channel cap; uncovered texels borrow their source texel's
// colour. The blurred result goes into the lightmap's texture surface, the unblurred one over
// its BMP file. Returns 0 when the surface cannot be locked or does not fit the lightmap, or
// memory is short; nothing is changed then.
int CalculateLightmap(uint32_t lightmapIndex);

// The same, run as `settings` say, with the shadow rays searched through `shadowIndex` when
// given (CalculateLightmap above runs as the editor's builds do, without an index).
int CalculateLightmap(uint32_t lightmapIndex, const BakeSettings& settings,
                      const ShadowIndex* shadowIndex);

// The same with the covered texels lit by `quality` when given (the options beyond direct
// light), by the direct bake otherwise.
int CalculateLightmap(uint32_t lightmapIndex, const BakeSettings& settings,
                      const ShadowIndex* shadowIndex, const QualityBake* quality);

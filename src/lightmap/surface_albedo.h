#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lightmap/texel_numbering.h"
#include "pixels/surface.h"

// The reflectance of every covered texel of every lightmap, numbered by `numbering`: the
// colour of the object's base texture averaged over the texel's footprint (a 3 x 3 grid of
// points over its square, carried onto the texture through its face), each channel / 255,
// times `scale`. Uncovered texels reflect nothing. A base texture that cannot be read is
// logged and reflects nothing.
// `textureSurfaces` are the level's texture surfaces, each locked in turn while it is read.
std::vector<float> TexelAlbedo(const TexelNumbering& numbering,
                               std::span<const platform::SurfaceRef> textureSurfaces, float scale,
                               uint32_t threads);

#pragma once

#include <cstdint>
#include <vector>

#include "lightmap/base_textures.h"
#include "lightmap/texel_numbering.h"

// The reflectance of every covered texel of every lightmap, numbered by `numbering`: the
// colour of the object's base texture averaged over the texel's footprint (a 3 x 3 grid of
// points over its square, carried onto the texture through its face), each channel / 255,
// times `scale`. Uncovered texels reflect nothing, and so do the texels of a base texture that
// could not be read.
std::vector<float> TexelAlbedo(const TexelNumbering& numbering, const BaseTextureColours& textures,
                               float scale, uint32_t threads);

#pragma once

#include <cstdint>

#include "interchange/gltf_level_source.h"

namespace interchange {

// Previews are at most this many texels a side, whatever the page and scale.
constexpr uint32_t kMaxPreviewSide = 8192;

// The lit look of one lightmap page, for viewers that know no lightmaps: scale times the
// page's resolution, each texel min(255, 2 x base x light) as the editor draws it, the base
// colour taken where the texel lies on the triangle covering it in lightmap space. Texels no
// triangle covers take their covered neighbours' colour, so filtering at chart edges shows no
// dark seams.
RgbImage RenderBakedPreview(const ExportLevel& level, uint32_t lightmap, uint32_t scale);

}  // namespace interchange

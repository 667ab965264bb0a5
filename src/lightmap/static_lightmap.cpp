/*
 * Fills one lightmap in three passes: covered texels get their light in `lit`, uncovered ones copy
 * a covered texel's colour, and the blur turns `lit` into `blurred`. The order matters, because
 * the copies need finished colours and the blur takes in the whole grid, borrowed colours
 * included.
 */
#include "lightmap/static_lightmap.h"

#include "lightmap/lightmap_filters.h"
#include "lightmap/ordered_shadows.h"
#include "lightmap/quality_bake.h"
#include "lightmap/texel_lighting.h"

namespace {

// Ambient colour, then every static light that reaches this lightmap, in list order.
void LightCoveredTexel(const BakeScene& scene, uint8_t pixel[3], const LightmapTexel& texel,
                       uint32_t lightmapIndex, ShadowState& shadows) {
    // Overwrites whatever the pixel held, so it has to come before the lights, which are each
    // handed the running colour.
    CopyPixel(pixel, scene.ambientColor);
    for (const Light* light = scene.lights; light; light = light->next) {
        if (light->isDynamic != 0 || light->affectsLightmap[lightmapIndex] == 0) continue;
        LightTexel(scene.level, pixel, texel, *light, shadows);
    }
}

}  // namespace

int CalculateLightmap(const BakeScene& scene, uint32_t lightmapIndex, const BakeSettings& settings,
                      const ShadowIndex* shadowIndex, const QualityBake* quality,
                      ShadowState& shadows, ColourBuffer& lit, ColourBuffer& blurred) {
    const Lightmap& lightmap = scene.layout.lightmaps[lightmapIndex];
    const uint32_t n = lightmap.size;
    // Comes before any lighting, so that a failed allocation returns before a ray has touched
    // `shadows`.
    if (!lit.Allocate(n) || !blurred.Allocate(n)) return 0;
    if (quality) {
        quality->LightTexels(lightmapIndex, lit, shadows);
    } else {
        // The callback relies on no visiting order: it finds its pixel from t alone, so with n =
        // 64, t = 130 is row 2, column 2. It casts with the state it is handed, `itemShadows`, not
        // with the outer `shadows`.
        LightInShadowOrder(n * n, settings, shadowIndex, shadows,
                           [&](uint32_t t, ShadowState& itemShadows) {
                               const LightmapTexel& texel = lightmap.texels[t];
                               if (texel.object) {
                                   LightCoveredTexel(scene, lit.Pixel(t / n, t % n), texel,
                                                     lightmapIndex, itemShadows);
                               }
                           });
    }
    // Sources are covered texels, which already hold their final colour.
    for (uint32_t row = 0; row < n; ++row) {
        for (uint32_t column = 0; column < n; ++column) {
            const LightmapTexel& texel = lightmap.texels[row * n + column];
            if (!texel.object) {
                CopyPixel(lit.Pixel(row, column), lit.Pixel(texel.sourceRow, texel.sourceColumn));
            }
        }
    }
    BlurLightmap(lit.data(), blurred.data(), n, settings.ThreadCount());
    return 1;
}

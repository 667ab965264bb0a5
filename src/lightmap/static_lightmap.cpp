#include "lightmap/static_lightmap.h"

#include "base/log.h"
#include "level/textures.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_file.h"
#include "lightmap/lightmap_filters.h"
#include "lightmap/ordered_shadows.h"
#include "lightmap/quality_bake.h"
#include "lightmap/surface_pixels.h"
#include "lightmap/texel_lighting.h"
#include "lights/light_list.h"

namespace {

// Ambient colour, then every static light that reaches this lightmap, in list order.
void LightCoveredTexel(uint8_t pixel[3], const LightmapTexel& texel, uint32_t lightmapIndex,
                       ShadowState& shadows) {
    CopyPixel(pixel, ambientColor);
    for (const Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        if (light->isDynamic != 0 || light->affectsLightmap[lightmapIndex] == 0) continue;
        LightTexel(pixel, texel, *light, shadows);
    }
}

}  // namespace

int CalculateLightmap(uint32_t lightmapIndex) {
    return CalculateLightmap(lightmapIndex, EditorBakeSettings(), nullptr);
}

int CalculateLightmap(uint32_t lightmapIndex, const BakeSettings& settings,
                      const ShadowIndex* shadowIndex) {
    return CalculateLightmap(lightmapIndex, settings, shadowIndex, nullptr);
}

int CalculateLightmap(uint32_t lightmapIndex, const BakeSettings& settings,
                      const ShadowIndex* shadowIndex, const QualityBake* quality) {
    LogMessage("Calculate LM\n\n");
    const Lightmap& lightmap = lightmaps[lightmapIndex];
    platform::Surface* surface = textureSurfaces[lightmap.textureIndex].get();
    platform::LockedSurface description;
    if (!LockForWriting(surface, description)) return 0;
    const uint32_t n = lightmap.size;
    ColourBuffer lit, blurred;
    if (!SurfaceFitsGrid(description, n) || !lit.Allocate(n) || !blurred.Allocate(n)) {
        surface->Unlock();
        return 0;
    }
    LogMessage("dim = %u %u, pitch = %u\n", description.dwWidth, description.dwHeight,
               static_cast<uint32_t>(description.lPitch));

    if (quality) {
        quality->LightTexels(lightmapIndex, lit);
    } else {
        LightInShadowOrder(n * n, settings, shadowIndex, [&](uint32_t t, ShadowState& shadows) {
            const LightmapTexel& texel = lightmap.texels[t];
            if (texel.object) {
                LightCoveredTexel(lit.Pixel(t / n, t % n), texel, lightmapIndex, shadows);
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
    WriteSurfacePixels(blurred.data(), description);
    surface->Unlock();
    WriteLightmapBmp(lit.data(), lightmap.size, lightmap.name);
    return 1;
}

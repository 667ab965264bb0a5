#include "lightmap/dynamic_lightmap.h"

#include "base/log.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_filters.h"
#include "lightmap/ordered_shadows.h"
#include "lightmap/surface_pixels.h"
#include "lightmap/texel_lighting.h"

uint32_t dlmBlur = 1;
uint32_t dlmFill = 1;

namespace {

// The light's own contribution, on black; uncovered texels are marked as holding no data.
void LightSlot(const Lightmap& lightmap, const Light& light, const BakeSettings& settings,
               const ShadowIndex* shadowIndex, ColourBuffer& lit) {
    const uint32_t n = lightmap.size;
    static constexpr uint8_t kBlack[3] = {0, 0, 0};
    LightInShadowOrder(n * n, settings, shadowIndex, [&](uint32_t t, ShadowState& shadows) {
        const LightmapTexel& texel = lightmap.texels[t];
        uint8_t* pixel = lit.Pixel(t / n, t % n);
        if (texel.object) {
            CopyPixel(pixel, kBlack);
            LightTexel(pixel, texel, light, shadows);
        } else {
            CopyPixel(pixel, EmptyMarker);
        }
    });
}

// Applies the filters the settings choose; returns the buffer that holds the result.
const ColourBuffer& Filter(const BakeSettings& settings, ColourBuffer& lit, ColourBuffer& second) {
    const uint32_t n = lit.size();
    const uint32_t threads = settings.ThreadCount();
    if (settings.dlmBlur && settings.dlmFill) {
        BlurLightmap(lit.data(), second.data(), n, threads);
        FillEmptyPixels(second.data(), lit.data(), n, threads);
        return lit;
    }
    if (settings.dlmBlur) {
        BlurLightmap(lit.data(), second.data(), n, threads);
        return second;
    }
    if (settings.dlmFill) {
        FillEmptyPixels(lit.data(), second.data(), n, threads);
        return second;
    }
    return lit;
}

int CalculateSlot(const Lightmap& lightmap, platform::Surface& surface, const Light& light,
                  const BakeSettings& settings, const ShadowIndex* shadowIndex) {
    platform::LockedSurface description;
    if (!LockForWriting(&surface, description)) return 0;
    const uint32_t n = lightmap.size;
    ColourBuffer lit, second;
    if (!SurfaceFitsGrid(description, n) || !lit.Allocate(n) || !second.Allocate(n)) {
        surface.Unlock();
        return 0;
    }
    LogMessage("dim = %u %u, pitch = %u\n", description.dwWidth, description.dwHeight,
               static_cast<uint32_t>(description.lPitch));
    LightSlot(lightmap, light, settings, shadowIndex, lit);
    WriteSurfacePixels(Filter(settings, lit, second).data(), description);
    surface.Unlock();
    return 1;
}

}  // namespace

int CalculateDynamicLightmap(const Light& light) {
    return CalculateDynamicLightmap(light, EditorBakeSettings(), nullptr);
}

int CalculateDynamicLightmap(const Light& light, const BakeSettings& settings,
                             const ShadowIndex* shadowIndex) {
    LogMessage("Calculate DLM\n\n");
    int result = 1;
    for (uint32_t s = 0; s < light.dlmCount; ++s) {
        platform::Surface* surface = light.dlmSurfaces ? light.dlmSurfaces[s].get() : nullptr;
        if (!surface) continue;
        const Lightmap& lightmap = lightmaps[light.dlmLightmapIndex[s]];
        if (!CalculateSlot(lightmap, *surface, light, settings, shadowIndex)) result = 0;
    }
    return result;
}

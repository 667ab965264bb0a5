#include "lightmap/dynamic_lightmap.h"

#include <algorithm>
#include <vector>

#include "base/log.h"
#include "lightmap/bake_threads.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_filters.h"
#include "lightmap/ordered_shadows.h"
#include "lightmap/surface_pixels.h"
#include "lightmap/texel_lighting.h"

uint32_t dlmBlur = 1;
uint32_t dlmFill = 1;

namespace {

// One slot made ready for lighting: its surface locked and its buffers had.
struct ReadySlot {
    const Lightmap* lightmap;
    platform::Surface* surface;
    platform::LockedSurface description;
    ColourBuffer lit, second;
};

// Locks the slot's surface and gets its buffers, logging as it goes; false when it cannot.
bool PrepareSlot(const Lightmap& lightmap, platform::Surface& surface, ReadySlot& slot) {
    slot.lightmap = &lightmap;
    slot.surface = &surface;
    if (!LockForWriting(&surface, slot.description)) return false;
    const uint32_t n = lightmap.size;
    if (!SurfaceFitsGrid(slot.description, n) || !slot.lit.Allocate(n) ||
        !slot.second.Allocate(n)) {
        surface.Unlock();
        return false;
    }
    LogMessage("dim = %u %u, pitch = %u\n", slot.description.dwWidth, slot.description.dwHeight,
               static_cast<uint32_t>(slot.description.lPitch));
    return true;
}

// The light's own contribution to every slot, on black; uncovered texels are marked as
// holding no data. The slots' texels, one slot after the other, are one run of items, so the
// shadow cache carries from slot to slot as it does slot by slot.
void LightSlots(std::vector<ReadySlot>& slots, const Light& light, const BakeSettings& settings,
                const ShadowIndex* shadowIndex) {
    std::vector<uint32_t> firstItem = {0};
    for (const ReadySlot& slot : slots) {
        firstItem.push_back(firstItem.back() + slot.lightmap->size * slot.lightmap->size);
    }
    static constexpr uint8_t kBlack[3] = {0, 0, 0};
    LightInShadowOrder(
        firstItem.back(), settings, shadowIndex, [&](uint32_t item, ShadowState& shadows) {
            const size_t s = static_cast<size_t>(
                std::upper_bound(firstItem.begin(), firstItem.end(), item) - firstItem.begin() - 1);
            ReadySlot& slot = slots[s];
            const uint32_t n = slot.lightmap->size;
            const uint32_t t = item - firstItem[s];
            const LightmapTexel& texel = slot.lightmap->texels[t];
            uint8_t* pixel = slot.lit.Pixel(t / n, t % n);
            if (texel.object) {
                CopyPixel(pixel, kBlack);
                LightTexel(pixel, texel, light, shadows);
            } else {
                CopyPixel(pixel, EmptyMarker);
            }
        });
}

// Applies the filters the settings choose on `threads`; returns the buffer that holds the
// result.
const ColourBuffer& Filter(const BakeSettings& settings, uint32_t threads, ColourBuffer& lit,
                           ColourBuffer& second) {
    const uint32_t n = lit.size();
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

}  // namespace

int CalculateDynamicLightmap(const Light& light) {
    return CalculateDynamicLightmap(light, EditorBakeSettings(), nullptr);
}

int CalculateDynamicLightmap(const Light& light, const BakeSettings& settings,
                             const ShadowIndex* shadowIndex) {
    LogMessage("Calculate DLM\n\n");
    int result = 1;
    std::vector<ReadySlot> slots(light.dlmCount);
    uint32_t ready = 0;
    for (uint32_t s = 0; s < light.dlmCount; ++s) {
        platform::Surface* surface = light.dlmSurfaces ? light.dlmSurfaces[s].get() : nullptr;
        if (!surface) continue;
        const Lightmap& lightmap = lightmaps[light.dlmLightmapIndex[s]];
        if (PrepareSlot(lightmap, *surface, slots[ready])) {
            ++ready;
        } else {
            result = 0;
        }
    }
    slots.resize(ready);
    LightSlots(slots, light, settings, shadowIndex);
    // With a slot for every thread, each is filtered and written on one, side by side;
    // otherwise one after the other, each filtered on all of them.
    const uint32_t threads = settings.ThreadCount();
    const bool sideBySide = ready >= threads;
    RunOnBakeThreads(ready, sideBySide ? threads : 1, [&](uint32_t s) {
        ReadySlot& slot = slots[s];
        const ColourBuffer& result =
            Filter(settings, sideBySide ? 1 : threads, slot.lit, slot.second);
        WriteSurfacePixels(result.data(), slot.description);
    });
    for (ReadySlot& slot : slots) slot.surface->Unlock();
    return result;
}

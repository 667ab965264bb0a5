#include "lightmap/dynamic_lightmap.h"

#include <algorithm>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap_filters.h"
#include "lightmap/ordered_shadows.h"
#include "lightmap/texel_lighting.h"

namespace {

// One slot made ready for lighting: its buffers had.
struct ReadySlot {
    const Lightmap* lightmap;
    ColourBuffer lit, second;
};

// The light's own contribution to every slot, on black; uncovered texels are marked as
// holding no data. The slots' texels, one slot after the other, are one run of items, so the
// shadow cache carries from slot to slot as it does slot by slot.
void LightSlots(const Level& level, std::vector<ReadySlot>& slots, const Light& light,
                const BakeSettings& settings, const ShadowIndex* shadowIndex,
                ShadowState& shadows) {
    std::vector<uint32_t> firstItem = {0};
    for (const ReadySlot& slot : slots) {
        firstItem.push_back(firstItem.back() + slot.lightmap->size * slot.lightmap->size);
    }
    static constexpr uint8_t kBlack[3] = {0, 0, 0};
    LightInShadowOrder(
        firstItem.back(), settings, shadowIndex, shadows,
        [&](uint32_t item, ShadowState& itemShadows) {
            const size_t s = static_cast<size_t>(
                std::upper_bound(firstItem.begin(), firstItem.end(), item) - firstItem.begin() - 1);
            ReadySlot& slot = slots[s];
            const uint32_t n = slot.lightmap->size;
            const uint32_t t = item - firstItem[s];
            const LightmapTexel& texel = slot.lightmap->texels[t];
            uint8_t* pixel = slot.lit.Pixel(t / n, t % n);
            if (texel.object) {
                CopyPixel(pixel, kBlack);
                LightTexel(level, pixel, texel, light, itemShadows);
            } else {
                CopyPixel(pixel, EmptyMarker);
            }
        });
}

// Applies the filters the settings choose on `threads`; returns the buffer that holds the
// result.
ColourBuffer& Filter(const BakeSettings& settings, uint32_t threads, ColourBuffer& lit,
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

int CalculateDynamicLightmap(const BakeScene& scene, const DynamicLightJob& job,
                             const BakeSettings& settings, const ShadowIndex* shadowIndex,
                             ShadowState& shadows, std::vector<ColourBuffer>& colours) {
    const Light& light = *job.light;
    std::vector<ReadySlot> slots(job.slotNumbers.size());
    for (size_t s = 0; s < job.slotNumbers.size(); ++s) {
        ReadySlot& slot = slots[s];
        slot.lightmap = &scene.layout.lightmaps[light.dlmLightmapIndex[job.slotNumbers[s]]];
        const uint32_t n = slot.lightmap->size;
        if (!slot.lit.Allocate(n) || !slot.second.Allocate(n)) return 0;
    }
    LightSlots(scene.level, slots, light, settings, shadowIndex, shadows);
    // With a slot for every thread, each is filtered on one, side by side; otherwise one after
    // the other, each filtered on all of them.
    const uint32_t threads = settings.ThreadCount();
    const uint32_t ready = static_cast<uint32_t>(slots.size());
    const bool sideBySide = ready >= threads;
    colours.clear();
    colours.resize(ready);
    RunOnBakeThreads(ready, sideBySide ? threads : 1, [&](uint32_t s) {
        ReadySlot& slot = slots[s];
        colours[s] = std::move(Filter(settings, sideBySide ? 1 : threads, slot.lit, slot.second));
    });
    return 1;
}

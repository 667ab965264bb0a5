#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "lightmap/bake_inputs.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/shadow_ray.h"

// One calculated lightmap (index into lightmaps) or dynamic light (position in the light
// list, from 0), with how many of its half are done so far and how many there are.
struct BuildStep {
    bool dynamic;
    uint32_t index;
    uint32_t done;
    uint32_t total;
};
using BuildObserver = std::function<void(const BuildStep&)>;

// The colours of one calculated static lightmap: `lit` for its file, `blurred` for its surface.
struct StaticLightmapColours {
    uint32_t lightmapIndex;
    ColourBuffer lit;
    ColourBuffer blurred;
};

// The colours of a dynamic light's slots, one buffer per slot of its job, in the same order.
struct DynamicLightColours {
    const Light* light;
    std::vector<uint32_t> slotNumbers;
    std::vector<ColourBuffer> colours;
};

// What a bake took: each half's time (the shadow index with the static half, or with the
// dynamic one when that runs alone) and the blocked shadow rays it counted.
struct BakeStatistics {
    uint32_t staticMilliseconds = 0;
    uint32_t dynamicMilliseconds = 0;
    uint32_t cacheHits = 0;
    uint32_t cacheMisses = 0;
};

// What a bake made, in the order of its inputs. A lightmap or light that memory was short for
// is missing; the caller keeps its dirty mark.
struct BakeOutput {
    std::vector<StaticLightmapColours> lightmaps;
    std::vector<DynamicLightColours> dynamicLights;
    BakeStatistics statistics;
};

// Calculates the static lightmaps and the dynamic lights the inputs name, for the halves of
// their flags, from nothing but the inputs and `shadows`: the one-face cache with its cacheHits
// and cacheMisses, which the caller owns and carries from build to build. The lightmaps are lit
// one after the other, each texel in order with the cache as the one before left it (on the
// settings' threads with the same result), so the cache and counters end as that order leaves
// them. Reads no process-wide state and writes no file, no surface and no log line but one
// when memory is short: two bakes of two scenes may run side by side.
BakeOutput BakeLightmaps(const BakeInputs& inputs, ShadowState& shadows);

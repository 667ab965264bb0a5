/*
 * Runs a bake from its inputs to a BakeOutput. BakeLightmaps builds the shadow index unless the
 * settings ask for the reference way, then runs the static half and the dynamic half as the flags
 * say. Both halves share that index and the caller's ShadowState, so the dynamic half starts with
 * the cache as the static half left it.
 */
#include "lightmap/lightmap_build.h"

#include <optional>

#include "lightmap/dynamic_lightmap.h"
#include "lightmap/quality_bake.h"
#include "lightmap/shadow_index.h"
#include "lightmap/static_lightmap.h"
#include "platform/clock.h"

namespace {

void BakeStaticLightmaps(const BakeInputs& inputs, const ShadowIndex* shadowIndex,
                         ShadowState& shadows, BakeOutput& output) {
    const BakeSettings& settings = inputs.settings;
    // The options beyond direct light apply to the static lightmaps only; the dynamic ones,
    // rebuilt as lights move, stay direct.
    std::optional<QualityBake> quality;
    // Without static lightmaps or options beyond direct light this stays empty and
    // CalculateLightmap gets null; otherwise one QualityBake serves all lightmaps of the loop.
    if (!inputs.staticLightmaps.empty() && !settings.quality.IsDirectOnly()) {
        quality.emplace(inputs.scene, settings, shadowIndex, shadows);
    }
    for (uint32_t i : inputs.staticLightmaps) {
        // Carries its own index because a failed lightmap is skipped: if 5 fails among 3, 5 and 7,
        // the output holds 3 and 7.
        StaticLightmapColours made{i, {}, {}};
        if (CalculateLightmap(inputs.scene, i, settings, shadowIndex, quality ? &*quality : nullptr,
                              shadows, made.lit, made.blurred)) {
            output.lightmaps.push_back(std::move(made));
        }
    }
}

void BakeDynamicLightmaps(const BakeInputs& inputs, const ShadowIndex* shadowIndex,
                          ShadowState& shadows, BakeOutput& output) {
    for (const DynamicLightJob& job : inputs.dynamicLights) {
        DynamicLightColours made{job.light, job.slotNumbers, {}};
        if (CalculateDynamicLightmap(inputs.scene, job, inputs.settings, shadowIndex, shadows,
                                     made.colours)) {
            output.dynamicLights.push_back(std::move(made));
        }
    }
}

}  // namespace

BakeOutput BakeLightmaps(const BakeInputs& inputs, ShadowState& shadows) {
    BakeOutput output;
    const uint32_t hitsBefore = shadows.hits, missesBefore = shadows.misses;
    const uint32_t t0 = platform::MillisecondClock();
    // The level holds still during a bake, so its shadow index lives just as long.
    std::optional<ShadowIndex> index;
    if (!inputs.settings.reference) index.emplace(inputs.scene, inputs.flags, inputs.settings);
    const ShadowIndex* shadowIndex = index ? &*index : nullptr;
    if (inputs.flags & kBuildStatic) {
        BakeStaticLightmaps(inputs, shadowIndex, shadows, output);
        output.statistics.staticMilliseconds = platform::MillisecondClock() - t0;
    }
    if (inputs.flags & kBuildDynamic) {
        // When the dynamic half runs alone its time starts at t0, which takes in the building of
        // the index.
        const uint32_t t1 = inputs.flags & kBuildStatic ? platform::MillisecondClock() : t0;
        BakeDynamicLightmaps(inputs, shadowIndex, shadows, output);
        output.statistics.dynamicMilliseconds = platform::MillisecondClock() - t1;
    }
    // The counters run on from build to build, so only the difference belongs to this bake: 100
    // before and 130 after gives 30.
    output.statistics.cacheHits = shadows.hits - hitsBefore;
    output.statistics.cacheMisses = shadows.misses - missesBefore;
    return output;
}

#include "lightmap/lightmap_build.h"

#include <optional>

#include "base/log.h"
#include "lightmap/dynamic_lightmap.h"
#include "lightmap/light_targets.h"
#include "lightmap/lightmap.h"
#include "lightmap/quality_bake.h"
#include "lightmap/shadow_index.h"
#include "lightmap/static_lightmap.h"
#include "lights/light_list.h"
#include "platform/clock.h"

namespace {

Light* FirstLight() {
    return LightList ? LightList->next : nullptr;
}

bool DynamicLightDue(const Light& light) {
    return light.isDynamic != 0 && light.dlmDirty != 0 && LightTargetsUsable(light);
}

void BuildStaticLightmaps(const BakeSettings& settings, const ShadowIndex* shadowIndex,
                          const BuildObserver& observer) {
    uint32_t total = 0;
    for (uint32_t i = 0; i < lightmapCount; ++i) total += lightmapDirty[i] != 0;
    uint32_t done = 0;
    // The options beyond direct light apply to the static lightmaps only; the dynamic ones,
    // rebuilt as lights move, stay direct.
    std::optional<QualityBake> quality;
    if (total > 0 && !settings.quality.IsDirectOnly()) quality.emplace(settings, shadowIndex);
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        if (lightmapDirty[i] == 0) continue;
        if (CalculateLightmap(i, settings, shadowIndex, quality ? &*quality : nullptr)) {
            lightmapDirty[i] = 0;
        }
        if (observer) observer({false, i, ++done, total});
    }
}

void BuildDynamicLightmaps(const BakeSettings& settings, const ShadowIndex* shadowIndex,
                           const BuildObserver& observer) {
    uint32_t total = 0;
    for (const Light* light = FirstLight(); light; light = light->next) {
        total += DynamicLightDue(*light);
    }
    uint32_t done = 0;
    uint32_t position = 0;
    for (Light* light = FirstLight(); light; light = light->next, ++position) {
        if (!DynamicLightDue(*light)) continue;
        if (CalculateDynamicLightmap(*light, settings, shadowIndex)) light->dlmDirty = 0;
        if (observer) observer({true, position, ++done, total});
    }
}

}  // namespace

void BuildLightmaps(uint32_t flags, const BuildObserver& observer) {
    BuildLightmaps(flags, EditorBakeSettings(), observer);
}

void BuildLightmaps(uint32_t flags, const BakeSettings& settings, const BuildObserver& observer) {
    const uint32_t t0 = platform::MillisecondClock();
    // The level holds still during a build, so its shadow index lives just as long.
    std::optional<ShadowIndex> index;
    if (!settings.reference) index.emplace(flags, settings);
    const ShadowIndex* shadowIndex = index ? &*index : nullptr;
    if (flags & kBuildStatic) {
        BuildStaticLightmaps(settings, shadowIndex, observer);
        LogMessage("lm calc: %u ms\n\n", platform::MillisecondClock() - t0);
    }
    if (flags & kBuildDynamic) {
        const uint32_t t1 = platform::MillisecondClock();
        BuildDynamicLightmaps(settings, shadowIndex, observer);
        LogMessage("dlm calc: %u ms\n\n", platform::MillisecondClock() - t1);
    }
    LogMessage("\n");
}

#include "lightmap/bake_quality_presets.h"

#include "lightmap/bake_quality_options.h"

namespace {

// The values of one preset: the bounce and occlusion rays, the shadow samples and the texel
// samples; every other option at its default.
constexpr BakeQuality PresetValues(uint32_t bounceRays, uint32_t aoRays, uint32_t shadowSamples,
                                   uint32_t texelSamples) {
    BakeQuality quality;
    quality.bounceRays = bounceRays;
    quality.aoRays = aoRays;
    quality.shadowSamples = shadowSamples;
    quality.texelSamples = texelSamples;
    return quality;
}

// Each preset traces about four times the bounce and occlusion rays of the one before: preview
// gives each texel one of each of its own, medium is the bake's defaults. high adds soft
// shadows over 4 points a texel (64 shadow rays a texel and light with a radius), final four
// times that over 8 points; their cost grows with the lights and the texels they light.
constexpr std::array<BakeQualityPreset, kBakeQualityPresetCount> kPresets = {{
    {"preview", "the fewest rays, to see where the light goes",
     PresetValues(BounceSharing(0).parts(), OcclusionSharing(0).parts(), 1, 1)},
    {"medium", "the defaults", PresetValues(kDefaultBounceRays, kDefaultOcclusionRays, 1, 1)},
    {"high", "less noise, soft shadows, smooth shadow edges", PresetValues(392, 400, 16, 4)},
    {"final", "the least noise, for a bake to ship", PresetValues(1568, 1600, 32, 8)},
}};

}  // namespace

const std::array<BakeQualityPreset, kBakeQualityPresetCount>& BakeQualityPresets() {
    return kPresets;
}

const BakeQualityPreset* FindBakeQualityPreset(std::string_view name) {
    for (const BakeQualityPreset& preset : kPresets) {
        if (name == preset.name) return &preset;
    }
    return nullptr;
}

const BakeQualityPreset& DefaultBakeQualityPreset() {
    return kPresets[1];
}

std::string BakeQualityPresetsText() {
    std::string text;
    for (const BakeQualityPreset& preset : kPresets) {
        if (!text.empty()) text += "\n";
        text += std::string(preset.name) + ": " + preset.help + " (";
        const char* separator = "";
        for (const BakeQualityOption& option : BakeQualityOptions()) {
            if (!option.setByPreset) continue;
            text += separator + std::string(option.key) + "=" +
                    OptionValueText(preset.quality, option);
            separator = ", ";
        }
        text += ")";
    }
    return text;
}

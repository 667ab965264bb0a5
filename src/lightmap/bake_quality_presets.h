#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "lightmap/bake_settings.h"

// Named quality presets of the static bake: each sets the options of BakeQualityOptions() that
// are marked setByPreset (the bounce and occlusion rays, the shadow samples and the texel
// samples) together, from a fast look at the light to a bake to ship. Which light a level gets
// (bounces, bounce scale, the occlusion distance, two-sided shadows) is the level's choice and
// no preset's. The default preset holds every option's default, so a bake without a preset is
// a bake with it.
struct BakeQualityPreset {
    const char* name;
    const char* help;     // what it is for
    BakeQuality quality;  // the values of the options it sets; the others at their defaults
};
constexpr size_t kBakeQualityPresetCount = 4;
const std::array<BakeQualityPreset, kBakeQualityPresetCount>& BakeQualityPresets();

// The preset of that name, or nullptr.
const BakeQualityPreset* FindBakeQualityPreset(std::string_view name);

// The preset a bake without one takes.
const BakeQualityPreset& DefaultBakeQualityPreset();

// The presets with what each sets, a line each: "high: ... (bounce_rays=392, ...)", the last
// without a line end.
std::string BakeQualityPresetsText();

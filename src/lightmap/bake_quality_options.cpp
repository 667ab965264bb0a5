#include "lightmap/bake_quality_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "lightmap/sample_patterns.h"
#include "lightmap/texel_samples.h"

namespace {

// The limits are what the bake is good for: up to 256 points over a light's disc give soft
// shadows without visible banding; an occlusion distance of 100000 world units covers any
// level, whatever its unit; 64 points a texel is what a texel's footprint takes at most.
// Two-sided shadows is a switch, 0 or 1, a bar of two positions like the others. A texel's
// bounce and occlusion rays are its share of a set spread over a block of texels (RaySharing):
// the fewest give each texel one ray of its own. The noise falls about as fast as the rays
// grow (in the quality tests' room 1568 bounce rays are within 0.4 % of 4096, 1600 occlusion
// rays within 0.002), so 4096, about 40 times the defaults, is more than a bake needs, and a
// texel keeps 84 bounce links at most. A sky's channels are lightmap channel values, so 255
// is more than a texel can show (kChannelCap); it is gathered over the occlusion's rays.
constexpr std::array<BakeQualityOption, kBakeQualityOptionCount> kOptions = {{
    {.key = "bounces",
     .flag = "--bounces",
     .whole = &BakeQuality::bounces,
     .minimum = 0,
     .maximum = 8,
     .help = "Times diffuse light is reflected between surfaces",
     .bar = {"Bounces", {{{8, 8}}}, 1}},
    {.key = "bounce_scale",
     .flag = "--bounce-scale",
     .decimal = &BakeQuality::bounceScale,
     .minimum = 0,
     .maximum = 2,
     .help = "Factor on each surface's base-texture colour, its reflectance for bounced light",
     .bar = {"Bounce scale", {{{2, 40}}}, 4}},
    {.key = "bounce_rays",
     .flag = "--bounce-rays",
     .whole = &BakeQuality::bounceRays,
     .minimum = BounceSharing(0).parts(),
     .maximum = kMostSharedRays,
     .help = "Rays each texel's bounced light is gathered from: its own and those of the 7 x 7 "
             "texels around it on its plane, so it traces 1/49 of them; more rays, less noise, "
             "the bounce's time in proportion",
     .namedOnlyWhenSet = true,
     .setByPreset = true,
     // Steps of 1 up to 1024, of 8 beyond.
     .bar = {"Bounce rays", {{{1024, 975}, {kMostSharedRays, 384}}}, 49}},
    {.key = "shadow_samples",
     .flag = "--shadow-samples",
     .whole = &BakeQuality::shadowSamples,
     .minimum = 1,
     .maximum = 256,
     .help = "Shadow rays per texel point to a light with a radius, for soft shadows",
     .atDefault = "hard shadows from the light's centre",
     .setByPreset = true,
     .bar = {"Shadow samples", {{{256, 255}}}, 8}},
    {.key = "ao_distance",
     .flag = "--ao",
     .decimal = &BakeQuality::aoDistance,
     .minimum = 0,
     .maximum = 100000,
     .help = "Ambient occlusion: the ambient light scaled by the share of the hemisphere with no "
             "face within this distance in world units",
     .atDefault = "flat ambient",
     // Steps of 1 up to 500, of 10 up to 5000, of 100 beyond.
     .bar = {"AO distance", {{{500, 500}, {5000, 450}, {100000, 950}}}, 10}},
    {.key = "ao_rays",
     .flag = "--ao-rays",
     .whole = &BakeQuality::aoRays,
     .minimum = OcclusionSharing(0).parts(),
     .maximum = kMostSharedRays,
     .help = "Rays each texel's ambient occlusion and sky light are gathered from: its own and "
             "those of the 5 x 5 texels around it on its plane, so it traces 1/25 of them; more "
             "rays, less noise, the time of each in proportion",
     .namedOnlyWhenSet = true,
     .setByPreset = true,
     // Steps of 1 up to 1024, of 8 beyond.
     .bar = {"AO rays", {{{1024, 999}, {kMostSharedRays, 384}}}, 25}},
    {.key = "texel_samples",
     .flag = "--texel-samples",
     .whole = &BakeQuality::texelSamples,
     .minimum = 1,
     .maximum = kMaxTexelSamples,
     .help = "Points over each texel's footprint that are lit, for smooth shadow edges",
     .atDefault = "the texel's centre",
     .setByPreset = true,
     .bar = {"Texel samples", {{{kMaxTexelSamples, kMaxTexelSamples - 1}}}, 4}},
    {.key = "two_sided_shadows",
     .flag = "--two-sided-shadows",
     .whole = &BakeQuality::twoSidedShadows,
     .minimum = 0,
     .maximum = 1,
     .help = "1: faces block shadow rays from behind as well, for levels whose walls face "
             "inwards (imported interiors); every lightmap, the dynamic ones too",
     .atDefault = "only a face seen from its front blocks",
     .namedOnlyWhenSet = true,
     .bar = {"Two-sided shadows", {{{1, 1}}}, 1}},
    {.key = "sky_zenith",
     .flag = "--sky-zenith",
     .colour = &BakeQuality::skyZenith,
     .minimum = 0,
     .maximum = 255,
     .help = "Sky light: the colour R,G,B of the sky straight up, blended toward sky_horizon as "
             "directions fall to the horizon (both the same: a uniform sky, whose colour a texel "
             "open to all of it gets); each texel gathers it over its ambient occlusion's rays "
             "(ao_rays) that meet no face at any distance, and it bounces with the lights' light",
     .atDefault = "no sky",
     .namedOnlyWhenSet = true,
     .bar = {"Sky zenith", {}, 0}},
    {.key = "sky_horizon",
     .flag = "--sky-horizon",
     .colour = &BakeQuality::skyHorizon,
     .minimum = 0,
     .maximum = 255,
     .help = "Sky light: the colour R,G,B of the sky at the horizon and below it",
     .atDefault = "no sky",
     .namedOnlyWhenSet = true,
     .bar = {"Sky horizon", {}, 0}},
}};

// The number before the first comma of `text`, within the option's limits; `text` moves past
// the comma.
bool ReadChannel(std::string_view& text, const BakeQualityOption& option, float& value) {
    const size_t comma = text.find(',');
    const std::string_view number = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    float read = 0;
    const char* end = number.data() + number.size();
    const auto result = std::from_chars(number.data(), end, read);
    if (result.ec != std::errc() || result.ptr != end) return false;
    if (!std::isfinite(read) || read < option.minimum || read > option.maximum) return false;
    value = read;
    return true;
}

}  // namespace

const std::array<BakeQualityOption, kBakeQualityOptionCount>& BakeQualityOptions() {
    return kOptions;
}

bool OptionNamed(const BakeQuality& quality, const BakeQualityOption& option) {
    return !option.namedOnlyWhenSet || !SameOptionValue(quality, BakeQuality(), option);
}

float OptionValue(const BakeQuality& quality, const BakeQualityOption& option) {
    return option.whole ? static_cast<float>(quality.*option.whole) : quality.*option.decimal;
}

void SetOptionValue(BakeQuality& quality, const BakeQualityOption& option, float value) {
    if (option.whole) {
        quality.*option.whole = static_cast<uint32_t>(value);
    } else {
        quality.*option.decimal = value;
    }
}

bool SameOptionValue(const BakeQuality& a, const BakeQuality& b, const BakeQualityOption& option) {
    if (option.colour) return a.*option.colour == b.*option.colour;
    return OptionValue(a, option) == OptionValue(b, option);
}

void CopyOptionValue(const BakeQuality& from, BakeQuality& to, const BakeQualityOption& option) {
    if (option.colour) {
        to.*option.colour = from.*option.colour;
    } else {
        SetOptionValue(to, option, OptionValue(from, option));
    }
}

std::string OptionValueText(const BakeQuality& quality, const BakeQualityOption& option) {
    if (option.whole) return std::to_string(quality.*option.whole);
    if (option.decimal) return ShortestNumberText(quality.*option.decimal);
    const std::array<float, 3>& colour = quality.*option.colour;
    return ShortestNumberText(colour[0]) + "," + ShortestNumberText(colour[1]) + "," +
           ShortestNumberText(colour[2]);
}

float OptionDefault(const BakeQualityOption& option) {
    return OptionValue(BakeQuality(), option);
}

bool ReadOptionValue(std::string_view text, const BakeQualityOption& option, float& value) {
    const char* end = text.data() + text.size();
    if (option.whole) {
        uint64_t whole = 0;
        const auto result = std::from_chars(text.data(), end, whole);
        if (result.ec != std::errc() || result.ptr != end) return false;
        if (whole < option.minimum || whole > option.maximum) return false;
        value = static_cast<float>(whole);
        return true;
    }
    float read = 0;
    const auto result = std::from_chars(text.data(), end, read);
    if (result.ec != std::errc() || result.ptr != end) return false;
    if (!std::isfinite(read) || read < option.minimum || read > option.maximum) return false;
    value = read;
    return true;
}

bool ReadOptionText(std::string_view text, const BakeQualityOption& option, BakeQuality& quality) {
    if (!option.colour) {
        float value = 0;
        if (!ReadOptionValue(text, option, value)) return false;
        SetOptionValue(quality, option, value);
        return true;
    }
    if (std::count(text.begin(), text.end(), ',') != 2) return false;
    std::array<float, 3> colour{};
    for (float& channel : colour) {
        if (!ReadChannel(text, option, channel)) return false;
    }
    quality.*option.colour = colour;
    return true;
}

std::string OptionLimitsText(const BakeQualityOption& option) {
    const char* kind = option.whole    ? "a whole number"
                       : option.colour ? "three numbers R,G,B, each"
                                       : "a number";
    return std::string(kind) + " from " + ShortestNumberText(option.minimum) + " to " +
           ShortestNumberText(option.maximum);
}

std::string OptionHelpText(const BakeQualityOption& option) {
    std::string text = std::string(option.help) + ", " + ShortestNumberText(option.minimum) +
                       " to " + ShortestNumberText(option.maximum) + " (default " +
                       OptionValueText(BakeQuality(), option);
    if (option.atDefault) text += std::string(": ") + option.atDefault;
    return text + "; " + option.key + " in NAME.bake)";
}

#include "world/bake_quality_text.h"

#include <charconv>
#include <cmath>

namespace {

// Whole-number options are kept as floats in the table; these limits are exact in a float.
constexpr std::array<BakeQualityOption, kBakeQualityOptionCount> kOptions = {{
    {"bounces", &BakeQuality::bounces, nullptr, 0, 8},
    {"bounce_scale", nullptr, &BakeQuality::bounceScale, 0, 2},
    {"shadow_samples", &BakeQuality::shadowSamples, nullptr, 1, 64},
    {"ao_distance", nullptr, &BakeQuality::aoDistance, 0, 500},
    {"texel_samples", &BakeQuality::texelSamples, nullptr, 1, 16},
}};

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string NumberText(float value) {
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

// The value of `text` for the option, or false when it is none the option may take.
bool ReadValue(std::string_view text, const BakeQualityOption& option, float& value) {
    const char* end = text.data() + text.size();
    if (option.whole) {
        uint64_t whole = 0;
        const auto result = std::from_chars(text.data(), end, whole);
        if (result.ec != std::errc() || result.ptr != end) return false;
        if (whole < option.minimum || whole > option.maximum) return false;
        value = static_cast<float>(whole);
        return true;
    }
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return false;
    return std::isfinite(value) && value >= option.minimum && value <= option.maximum;
}

std::string WhatItMayBe(const BakeQualityOption& option) {
    return std::string(option.key) + " must be " +
           (option.whole ? "a whole number" : "a number") + " from " +
           NumberText(option.minimum) + " to " + NumberText(option.maximum);
}

}  // namespace

const std::array<BakeQualityOption, kBakeQualityOptionCount>& BakeQualityOptions() {
    return kOptions;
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

std::string OptionValueText(const BakeQuality& quality, const BakeQualityOption& option) {
    if (option.whole) return std::to_string(quality.*option.whole);
    return NumberText(quality.*option.decimal);
}

std::string BakeQualityText(const BakeQuality& quality) {
    std::string text;
    for (const BakeQualityOption& option : kOptions) {
        text += std::string(option.key) + "=" + OptionValueText(quality, option) + "\n";
    }
    return text;
}

bool ParseBakeQuality(std::string_view text, BakeQuality& quality, std::string& problem) {
    BakeQuality read;
    bool seen[kBakeQualityOptionCount] = {};
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, lineEnd));
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem = where + "not a key=value line";
            return false;
        }
        const std::string_view key = Trimmed(line.substr(0, equals));
        size_t index = 0;
        while (index < kOptions.size() && key != kOptions[index].key) ++index;
        if (index == kOptions.size()) {
            problem = where + "no setting is called \"" + std::string(key) + "\"";
            return false;
        }
        const BakeQualityOption& option = kOptions[index];
        if (seen[index]) {
            problem = where + option.key + " is set twice";
            return false;
        }
        seen[index] = true;
        float value = 0;
        if (!ReadValue(Trimmed(line.substr(equals + 1)), option, value)) {
            problem = where + WhatItMayBe(option);
            return false;
        }
        SetOptionValue(read, option, value);
    }
    quality = read;
    return true;
}

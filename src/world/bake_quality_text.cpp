/*
 * Converts the bake's quality options to key=value lines and back, both directions driven by the
 * table BakeQualityOptions(). The parser collects into local copies and hands them out only once
 * the last line is accepted, so a refused text changes neither output.
 */
#include "world/bake_quality_text.h"

#include "level/key_value_text.h"

std::string BakeQualityText(const BakeQuality& quality) {
    std::string text;
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        if (!OptionNamed(quality, option)) continue;
        text += std::string(option.key) + "=" + OptionValueText(quality, option) + "\n";
    }
    return text;
}

bool ParseBakeQuality(std::string_view text, BakeQuality& quality, std::string& problem,
                      BakeQualityKeys* given) {
    BakeQuality read;
    BakeQualityKeys seen{};
    const auto take = [&](const KeyValueLine& line, std::string& refused) {
        const auto& options = BakeQualityOptions();
        // The search ends at options.size() for an unknown key; otherwise the index serves both
        // the option and its place in `seen`.
        size_t index = 0;
        while (index < options.size() && line.key != options[index].key) ++index;
        if (index == options.size()) {
            refused = line.where + "no setting is called \"" + std::string(line.key) + "\"";
            return false;
        }
        const BakeQualityOption& option = options[index];
        if (seen[index]) {
            refused = line.where + option.key + " is set twice";
            return false;
        }
        // Marked before the value is read; a second line with the same key is then refused even if
        // its value is the same.
        seen[index] = true;
        if (!ReadOptionText(line.value, option, read)) {
            refused = line.where + option.key + " must be " + OptionLimitsText(option);
            return false;
        }
        return true;
    };
    if (!ForEachKeyValueLine(text, take, problem)) return false;
    quality = read;
    if (given) *given = seen;
    return true;
}

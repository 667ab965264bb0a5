#include "world/bake_quality_text.h"

namespace {

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string BakeQualityText(const BakeQuality& quality) {
    std::string text;
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        text += std::string(option.key) + "=" + OptionValueText(quality, option) + "\n";
    }
    return text;
}

bool ParseBakeQuality(std::string_view text, BakeQuality& quality, std::string& problem,
                      BakeQualityKeys* given) {
    BakeQuality read;
    BakeQualityKeys seen{};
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
        const auto& options = BakeQualityOptions();
        size_t index = 0;
        while (index < options.size() && key != options[index].key) ++index;
        if (index == options.size()) {
            problem = where + "no setting is called \"" + std::string(key) + "\"";
            return false;
        }
        const BakeQualityOption& option = options[index];
        if (seen[index]) {
            problem = where + option.key + " is set twice";
            return false;
        }
        seen[index] = true;
        float value = 0;
        if (!ReadOptionValue(Trimmed(line.substr(equals + 1)), option, value)) {
            problem = where + option.key + " must be " + OptionLimitsText(option);
            return false;
        }
        SetOptionValue(read, option, value);
    }
    quality = read;
    if (given) *given = seen;
    return true;
}

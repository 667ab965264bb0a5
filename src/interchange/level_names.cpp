/*
 * Makes source names fit for level files and unique within a level. PlainName filters and cuts the
 * text; UniqueNames::Take then numbers repeats, comparing in lower case while the returned name
 * keeps its case.
 */
#include "interchange/level_names.h"

#include <algorithm>
#include <cctype>

namespace interchange {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string PlainName(const std::string& text, size_t maxLength, const std::string& fallback) {
    std::string plain;
    for (unsigned char c : text) {
        if (plain.size() >= maxLength) break;
        if (std::isalnum(c) || c == '_' || c == '-') plain.push_back(static_cast<char>(c));
    }
    return plain.empty() ? fallback.substr(0, maxLength) : plain;
}

std::string UniqueNames::Take(const std::string& stem, const std::string& extension) {
    const size_t room = kMaxLevelNameLength - extension.size();
    std::string base = stem.substr(0, std::min(room, kMaxLevelStemLength));
    // The editor takes "x_a.bmp" as the alpha channel of "x.bmp": no stem may end in "_a".
    if (EndsWith(Lower(base), "_a")) base += "0";
    std::string name = base + extension;
    // PlainName never lets a '/' through, so stem and extension cannot run together into another
    // pair's key.
    const std::string key = Lower(base) + '/' + Lower(extension);
    const auto next = nextNumber_.find(key);
    unsigned number = 2;
    if (next != nextNumber_.end()) {
        number = next->second;
        name.clear();  // the plain name is taken
    }
    // Taking "wall" three times gives "wall", "wall_2" and "wall_3"; a number already used by
    // another stem is passed over.
    for (; name.empty() || taken_.count(Lower(name)); ++number) {
        const std::string suffix = "_" + std::to_string(number);
        // The stem is cut, never the number or extension, to stay within the length limit.
        name = base.substr(0, std::min(base.size(), room - suffix.size())) + suffix + extension;
    }
    nextNumber_[key] = number;
    taken_.insert(Lower(name));
    return name;
}

}  // namespace interchange

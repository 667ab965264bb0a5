#pragma once

#include <set>
#include <string>

namespace interchange {

// Level file names hold at most 49 characters; the level's own file name is kept short too.
constexpr size_t kMaxLevelNameLength = 49;
constexpr size_t kMaxLevelStemLength = 40;

// The text reduced to letters, digits, '_' and '-', cut to `maxLength`; `fallback` when
// nothing is left. Such a name can never leave the folder it is written into.
std::string PlainName(const std::string& text, size_t maxLength, const std::string& fallback);

// Hands out names unique within one level (case-insensitively, for case-insensitive file
// systems and the editor's case-insensitive texture lookup), each at most
// kMaxLevelNameLength characters including the extension.
class UniqueNames {
public:
    // `stem` should already be plain; `extension` includes its dot (or is empty).
    std::string Take(const std::string& stem, const std::string& extension);

private:
    std::set<std::string> taken_;  // lower case
};

}  // namespace interchange

#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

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
    std::unordered_set<std::string> taken_;  // lower case
    // Per lower-case stem and extension, the number its search for a free name stopped at:
    // every name below it is taken and stays taken, so many copies of one name cost no more
    // than as many different names.
    std::unordered_map<std::string, unsigned> nextNumber_;
};

}  // namespace interchange

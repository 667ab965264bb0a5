#pragma once

#include <optional>
#include <string>
#include <vector>

// Regular-expression checks on logs and tool output (ECMAScript syntax). They live in one file
// because every file that instantiates <regex> pays seconds of compile time for it.

// Whether the whole text matches the pattern.
bool MatchesWhole(const std::string& text, const std::string& pattern);
// Whether some part of the text matches the pattern.
bool ContainsMatch(const std::string& text, const std::string& pattern);
// The text with every match of the pattern replaced (with $& for the match itself).
std::string ReplaceMatches(const std::string& text, const std::string& pattern,
                           const std::string& replacement);
// The groups of the whole-text match, the whole match first; nothing when the text does not
// match.
std::optional<std::vector<std::string>> WholeMatchGroups(const std::string& text,
                                                         const std::string& pattern);
// The first group of every match of the pattern, in the order of the text.
std::vector<std::string> FirstGroupOfEachMatch(const std::string& text, const std::string& pattern);

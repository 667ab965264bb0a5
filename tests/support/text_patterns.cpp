/*
 * Wraps std::regex for tests, compiling the pattern on each call; a malformed pattern throws
 * std::regex_error.
 */
#include "support/text_patterns.h"

#include <regex>

bool MatchesWhole(const std::string& text, const std::string& pattern) {
    return std::regex_match(text, std::regex(pattern));
}

bool ContainsMatch(const std::string& text, const std::string& pattern) {
    return std::regex_search(text, std::regex(pattern));
}

std::string ReplaceMatches(const std::string& text, const std::string& pattern,
                           const std::string& replacement) {
    return std::regex_replace(text, std::regex(pattern), replacement);
}

std::optional<std::vector<std::string>> WholeMatchGroups(const std::string& text,
                                                         const std::string& pattern) {
    std::smatch match;
    if (!std::regex_match(text, match, std::regex(pattern))) return std::nullopt;
    // A group that took no part in the match becomes an empty string, so positions still follow
    // the group numbers.
    return std::vector<std::string>(match.begin(), match.end());
}

std::vector<std::string> FirstGroupOfEachMatch(const std::string& text, const std::string& pattern) {
    std::vector<std::string> groups;
    // The iterator keeps a pointer to the expression, so this must be a named object that outlives
    // the loop.
    const std::regex expression(pattern);
    for (std::sregex_iterator it(text.begin(), text.end(), expression), end; it != end; ++it) {
        // A pattern without groups yields an empty string per match.
        groups.push_back((*it)[1]);
    }
    return groups;
}

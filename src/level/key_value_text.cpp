/*
 * Splits small settings texts into key=value entries, reads such files under a size limit and
 * formats floats for them. ForEachKeyValueLine only knows the line syntax and leaves the meaning
 * of keys, unknown or repeated ones included, to its callback.
 */
#include "level/key_value_text.h"

#include <charconv>
#include <cstdio>

#include "platform/regular_file.h"

bool ForEachKeyValueLine(std::string_view text,
                         const std::function<bool(const KeyValueLine&, std::string&)>& take,
                         std::string& problem) {
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, lineEnd));
        // Without a final newline the rest becomes empty and the loop ends; skipped lines are
        // still counted, so the numbers match an editor's.
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // Only the first '=' splits: "a=b=c" gives key "a" and value "b=c". An empty key or value
        // reaches the callback too.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            problem = where + "not a key=value line";
            return false;
        }
        // Key and value are views into the caller's text, so they last no longer than it does.
        const KeyValueLine entry{Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1)),
                                 where};
        if (!take(entry, problem)) return false;
    }
    return true;
}

bool ReadShortTextFile(const std::string& path, size_t longest, std::string& text,
                       std::string& problem) {
    FILE* file = platform::OpenRegularFile(path.c_str(), &problem);
    if (!file) return false;
    // One byte more than allowed tells a file that is too long from one that just fits: with a
    // limit of 4096, reading 4097 bytes means refusal.
    text.resize(longest + 1);
    const size_t read = fread(text.data(), 1, text.size(), file);
    const bool failed = ferror(file) != 0;
    fclose(file);
    text.resize(read);
    if (failed) {
        problem = "it cannot be read";
        return false;
    }
    if (read > longest) {
        problem = "it is longer than " + std::to_string(longest) + " bytes";
        return false;
    }
    return true;
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::string ShortestNumberText(float value) {
    // Without an exponent: the longest, the smallest float, takes 47 characters.
    char digits[64];
    // Given no precision, to_chars picks the fewest digits that read back to the same float.
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, result.ptr);
}

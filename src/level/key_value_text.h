#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The small text files kept beside a level (its bake settings, its start view): one
// "key=value" line each, empty lines and lines starting with '#' skipped.

// One key=value line: key and value without the spaces around them, and where it stands
// ("line 3: ") to put before a problem with it.
struct KeyValueLine {
    std::string_view key;
    std::string_view value;
    std::string where;
};

// Hands every key=value line to `take` in order. Returns false at the first line without an
// '=' (`problem`: "line 3: not a key=value line") or the first that `take` refuses, having
// set `problem` itself.
bool ForEachKeyValueLine(std::string_view text,
                         const std::function<bool(const KeyValueLine&, std::string&)>& take,
                         std::string& problem);

// The whole file, opened only when it is a regular file (platform::OpenRegularFile). False,
// with `problem` saying why ("No such file or directory", "it is not a regular file", "it
// cannot be read", "it is longer than 4096 bytes"), when it cannot be read whole or holds more
// than `longest` bytes.
bool ReadShortTextFile(const std::string& path, size_t longest, std::string& text,
                       std::string& problem);

// Text without the spaces, tabs and carriage returns around it.
std::string_view Trimmed(std::string_view text);

// The shortest decimal text without an exponent that reads back to the same float: "0.35",
// "32", "100000", "0.000001".
std::string ShortestNumberText(float value);

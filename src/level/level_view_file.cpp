/*
 * Converts a start view to three "key=value" lines and back, and keeps them in a file beside the
 * level. ParseLevelView looks up each line's key in kKeys, and the index found there selects both
 * the reader in ReadEntry and the wording in WhatItMayBe. Values collect in a local view that is
 * copied out only when every key has been seen, so a refusal changes nothing for the caller.
 */
#include "level/level_view_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "level/file_replacement.h"
#include "level/key_value_text.h"

namespace {

// Far more than three numbers with comments; a longer file is not one of ours.
constexpr size_t kLongestFile = 4096;

// The value of `text` when it is one number within `limit` either way.
bool ReadNumber(std::string_view text, float limit, float& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) &&
           std::fabs(value) <= limit;
}

// Three numbers set apart by spaces or tabs.
bool ReadPosition(std::string_view text, float (&position)[3]) {
    for (float& coordinate : position) {
        // The last number has no separator after it; min turns npos into the text's length,
        // because substr throws when it starts past the end. For "120 80 -340" the first pass
        // reads 120 and leaves "80 -340".
        const size_t end = std::min(text.find_first_of(" \t"), text.size());
        if (!ReadNumber(text.substr(0, end), kFarthestViewCoordinate, coordinate)) return false;
        text = Trimmed(text.substr(end));
    }
    // A fourth number is left over here and refused. With only two, the third pass gets an empty
    // piece, which from_chars rejects.
    return text.empty();
}

// The order matters: ReadEntry and WhatItMayBe take index 0 as the position, and ReadEntry takes 1
// as yaw and anything else as pitch. A new key needs its case in both and its line in
// LevelViewText.
constexpr const char* kKeys[] = {"position", "yaw", "pitch"};
constexpr size_t kKeyCount = std::size(kKeys);

// The value of key number `index` (of kKeys) from `text`.
bool ReadEntry(size_t index, std::string_view text, LevelView& view) {
    if (index == 0) return ReadPosition(text, view.position);
    return ReadNumber(text, kWidestViewAngle, index == 1 ? view.yawDegrees : view.pitchDegrees);
}

std::string WhatItMayBe(size_t index) {
    const float limit = index == 0 ? kFarthestViewCoordinate : kWidestViewAngle;
    // Going through long avoids the six decimals to_string gives a float: 1e6f shows as 1000000. A
    // limit with a fraction would lose it here.
    const std::string whole = std::to_string(static_cast<long>(limit));
    return std::string(kKeys[index]) +
           (index == 0 ? " must be three numbers" : " must be a number") + " from -" + whole +
           " to " + whole;
}

}  // namespace

// The keys are spelled out again here and must match kKeys, or ParseLevelView would refuse the
// written text.
std::string LevelViewText(const LevelView& view) {
    return "position=" + ShortestNumberText(view.position[0]) + " " +
           ShortestNumberText(view.position[1]) + " " + ShortestNumberText(view.position[2]) +
           "\nyaw=" + ShortestNumberText(view.yawDegrees) +
           "\npitch=" + ShortestNumberText(view.pitchDegrees) + "\n";
}

bool ParseLevelView(std::string_view text, LevelView& view, std::string& problem) {
    LevelView read;
    bool seen[kKeyCount] = {};
    const auto take = [&](const KeyValueLine& line, std::string& refused) {
        size_t index = 0;
        while (index < kKeyCount && line.key != kKeys[index]) ++index;
        if (index == kKeyCount) {
            refused = line.where + "no setting is called \"" + std::string(line.key) + "\"";
            return false;
        }
        if (seen[index]) {
            refused = line.where + kKeys[index] + " is set twice";
            return false;
        }
        seen[index] = true;
        if (!ReadEntry(index, line.value, read)) {
            refused = line.where + WhatItMayBe(index);
            return false;
        }
        return true;
    };
    if (!ForEachKeyValueLine(text, take, problem)) return false;
    // Keys may come in any order, so gaps show only after the last line. They are reported in
    // kKeys order: with yaw and pitch both left out, the problem names yaw.
    for (size_t index = 0; index < kKeyCount; ++index) {
        if (!seen[index]) {
            problem = std::string(kKeys[index]) + " is missing";
            return false;
        }
    }
    view = read;
    return true;
}

LevelViewRead ReadLevelViewFile(const std::string& path, LevelView& view, std::string& problem) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return LevelViewRead::Missing;
    std::string text;
    // This reason stands only when the regular-file test fails; the two later steps receive the
    // same string for their own.
    problem = "it is not a file";
    if (std::filesystem::is_regular_file(status) &&
        ReadShortTextFile(path, kLongestFile, text, problem) &&
        ParseLevelView(text, view, problem)) {
        return LevelViewRead::Read;
    }
    return LevelViewRead::Refused;
}

bool WriteLevelViewFile(const std::string& path, const LevelView& view) {
    ReplacingFile file;
    if (!file.Open(path)) return false;
    const std::string text = LevelViewText(view);
    file.Write(text.data(), text.size());
    return file.Commit();
}

/*
 * Converts a level's scale to a one-line text and back, and keeps that text on disk. Reading goes
 * from the path's status through ReadShortTextFile to ParseLevelUnits, which judges each key and
 * value in a lambda and sets the caller's number only once the whole text has passed. Writing
 * formats the number and hands it to a ReplacingFile. NumberText serves both the written file and
 * the error texts, so limits and values appear in the same form.
 */
#include "level/level_units_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "level/file_replacement.h"
#include "level/key_value_text.h"

namespace {

constexpr char kKey[] = "units_per_metre";
// Far more than one number with comments; a longer file is not one of ours.
constexpr size_t kLongestFile = 4096;

bool ReadScale(std::string_view text, double& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit, so "32m" parses as 32 and only
    // the end check refuses it. It also accepts "inf" and "nan", which are no scale.
    return result.ec == std::errc() && result.ptr == end && std::isfinite(value) &&
           value >= kFewestUnitsPerMetre && value <= kMostUnitsPerMetre;
}

// The shortest text without an exponent that reads back to the same number.
std::string NumberText(double value) {
    // Fixed notation spells out every place: the largest double takes 309 digits and the smallest
    // more than 300 decimals, so 400 characters hold any finite value.
    char digits[400];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    return std::string(digits, result.ptr);
}

}  // namespace

std::string LevelUnitsText(double unitsPerMetre) {
    return std::string(kKey) + "=" + NumberText(unitsPerMetre) + "\n";
}

bool ParseLevelUnits(std::string_view text, double& unitsPerMetre, std::string& problem) {
    double read = 0;
    bool seen = false;
    const auto take = [&](const KeyValueLine& line, std::string& refused) {
        if (line.key != kKey) {
            refused = line.where + "no setting is called \"" + std::string(line.key) + "\"";
            return false;
        }
        if (seen) {
            refused = line.where + kKey + " is set twice";
            return false;
        }
        seen = true;
        if (!ReadScale(line.value, read)) {
            refused = line.where + kKey + " must be a number from " +
                      NumberText(kFewestUnitsPerMetre) + " to " + NumberText(kMostUnitsPerMetre);
            return false;
        }
        return true;
    };
    if (!ForEachKeyValueLine(text, take, problem)) return false;
    if (!seen) {
        problem = std::string(kKey) + " is missing";
        return false;
    }
    unitsPerMetre = read;
    return true;
}

LevelUnitsRead ReadLevelUnitsFile(const std::string& path, double& unitsPerMetre,
                                  std::string& problem) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // The status follows links, so a link whose target is gone counts as Missing too.
    if (!std::filesystem::exists(status)) return LevelUnitsRead::Missing;
    std::string text;
    problem = "it is not a file";
    if (std::filesystem::is_regular_file(status) &&
        ReadShortTextFile(path, kLongestFile, text, problem) &&
        ParseLevelUnits(text, unitsPerMetre, problem)) {
        return LevelUnitsRead::Read;
    }
    return LevelUnitsRead::Refused;
}

bool WriteLevelUnitsFile(const std::string& path, double unitsPerMetre) {
    ReplacingFile file;
    if (!file.Open(path)) return false;
    const std::string text = LevelUnitsText(unitsPerMetre);
    file.Write(text.data(), text.size());
    return file.Commit();
}

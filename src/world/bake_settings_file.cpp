/*
 * Reads and writes the settings file that belongs to the loaded level. ReadBakeSettingsIfAny does
 * the reading for the two simpler readers, which differ only in whether a refusal is logged. A
 * refused file is remembered in refusedFile, shared by reads and writes, so that WriteBakeSettings
 * can keep it aside before replacing it.
 */
#include "world/bake_settings_file.h"

#include <filesystem>

#include "base/level_paths.h"
#include "base/log.h"
#include "level/file_replacement.h"
#include "level/key_value_text.h"
#include "level/refused_file.h"
#include "world/level_lightmaps.h"

namespace {

constexpr char kExtension[] = ".bake";
// Far more than every option with a comment; a longer file is not one of ours.
constexpr size_t kLongestFile = 4096;

// A file refused at reading; it is kept aside before new settings take its place.
RefusedFile refusedFile;

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

}  // namespace

std::optional<std::string> BakeSettingsPath() {
    return LevelCompanionPath(kExtension);
}

bool ReadBakeSettingsIfAny(std::optional<BakeQuality>& quality, BakeQualityKeys& given,
                           std::string& problem) {
    // Emptied first, so that true with an empty `quality` means there was nothing to read; a level
    // name that gives no path counts as that too.
    quality.reset();
    const std::optional<std::string> path = BakeSettingsPath();
    if (!path) return true;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(*path, error);
    if (!std::filesystem::exists(status)) return true;
    // Only a file is kept aside before it is replaced; a folder of that name stays in the way.
    const bool isFile = std::filesystem::is_regular_file(status);
    std::string text;
    BakeQuality read;
    // Stands for the case where isFile is false: the && then stops before either reader can put
    // its own reason here.
    problem = "it is not a file";
    if (isFile && ReadShortTextFile(*path, kLongestFile, text, problem) &&
        ParseBakeQuality(text, read, problem, &given)) {
        // The file reads now, so an earlier refusal of the same path no longer holds.
        refusedFile.Forget(*path);
        quality = read;
        return true;
    }
    if (isFile) refusedFile.Refuse(*path);
    return false;
}

BakeQuality ReadBakeSettings() {
    std::optional<BakeQuality> quality;
    BakeQualityKeys given;
    std::string problem;
    if (ReadBakeSettingsIfAny(quality, given, problem)) return quality.value_or(BakeQuality());
    // The path can be dereferenced here because reading returns false only after it has found one.
    LogMessage("%s: %s; the default bake settings are used instead\n",
               FileName(*BakeSettingsPath()).c_str(), problem.c_str());
    return BakeQuality();
}

BakeQuality ReadLevelBakeSettingsQuietly() {
    std::optional<BakeQuality> quality;
    BakeQualityKeys given;
    std::string problem;
    if (!ReadBakeSettingsIfAny(quality, given, problem) || !quality) return BakeQuality();
    return *quality;
}

bool WriteBakeSettings(const BakeQuality& quality) {
    const std::optional<std::string> path = BakeSettingsPath();
    if (!path) {
        LogMessage(
            "The level's name \"%s\" names no file in its folder; bake settings not "
            "written\n",
            levelName);
        return false;
    }
    // This comes before the new file is opened, while the refused one is still in place. If it
    // cannot be kept, nothing is written and the old file stays.
    if (!refusedFile.KeepAside(*path, FileName(*path), "that could not be read", "bake settings")) {
        return false;
    }
    ReplacingFile file;
    if (!file.Open(*path)) {
        LogMessage("Failed opening %s\n", FileName(*path).c_str());
        return false;
    }
    LogMessage("Writing bake settings to <%s>\n", FileName(*path).c_str());
    const std::string text = BakeQualityText(quality);
    file.Write(text.data(), text.size());
    if (!file.Commit()) return false;
    // Followed only after the commit, so a failed write leaves the editor's builds on the settings
    // they had.
    FollowLevelBakeSettings(quality);
    return true;
}

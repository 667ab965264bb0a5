/*
 * Settles each quality option from the flags, the preset, the level's settings file or its
 * default, and remembers which one supplied it. ChooseBakeQuality fills a ChosenQuality, and
 * LogChosenQuality later prints from that record alone. Values, sources and given marks share the
 * index order of BakeQualityOptions().
 */
#include "quality_choice.h"

#include <filesystem>
#include <optional>

#include "base/log.h"
#include "world/bake_settings_file.h"

namespace fs = std::filesystem;

bool ChooseBakeQuality(const BakeOptions& options, ChosenQuality& chosen, std::string& problem) {
    chosen = ChosenQuality();
    const std::optional<std::string> path = BakeSettingsPath();
    std::error_code error;
    // The name is noted even under --no-settings, so that the log can say the file was left
    // unread.
    if (path && fs::exists(*path, error)) chosen.settingsFile = fs::path(*path).filename();
    std::optional<BakeQuality> fromFile;
    BakeQualityKeys inFile{};
    if (!options.noSettings) {
        if (!ReadBakeSettingsIfAny(fromFile, inFile, problem)) {
            problem = *path + ": " + problem + " (bake without it with --no-settings)";
            return false;
        }
        chosen.settingsRead = fromFile.has_value();
    }
    chosen.preset = options.preset;
    // The first source that has the option wins: one given by flag, preset and file alike takes
    // the flag's value. An option that none of them holds keeps the value and the Default source
    // it got from the reset above.
    for (size_t i = 0; i < kBakeQualityOptionCount; ++i) {
        const BakeQualityOption& option = BakeQualityOptions()[i];
        if (options.qualityGiven[i]) {
            CopyOptionValue(options.settings.quality, chosen.quality, option);
            chosen.sources[i] = QualitySource::Flag;
        } else if (options.preset && option.setByPreset) {
            CopyOptionValue(options.preset->quality, chosen.quality, option);
            chosen.sources[i] = QualitySource::Preset;
        } else if (fromFile && inFile[i]) {
            CopyOptionValue(*fromFile, chosen.quality, option);
            chosen.sources[i] = QualitySource::File;
        }
    }
    return true;
}

void LogChosenQuality(const ChosenQuality& chosen) {
    // A preset counts as given even if flags override each option it sets.
    bool flagGiven = chosen.preset != nullptr;
    for (QualitySource source : chosen.sources)
        flagGiven = flagGiven || source == QualitySource::Flag;
    if (chosen.settingsFile.empty() && !flagGiven) return;
    if (!chosen.settingsFile.empty() && !chosen.settingsRead) {
        LogMessage("Quality options (%s not read: --no-settings):\n", chosen.settingsFile.c_str());
    } else {
        LogMessage("Quality options:\n");
    }
    for (size_t i = 0; i < kBakeQualityOptionCount; ++i) {
        const BakeQualityOption& option = BakeQualityOptions()[i];
        const QualitySource source = chosen.sources[i];
        // Options that are not set are left out, except those from a preset, which are listed
        // whatever their value.
        if (!OptionNamed(chosen.quality, option) && source != QualitySource::Preset) continue;
        // Stays empty for a default, so the line ends in "by default". The preset pointer is read
        // only for the Preset source, which is assigned only when a preset exists.
        const std::string from =
            source == QualitySource::Flag     ? option.flag
            : source == QualitySource::File   ? chosen.settingsFile
            : source == QualitySource::Preset ? std::string("--quality ") + chosen.preset->name
                                              : std::string();
        LogMessage("%s=%s %s%s\n", option.key, OptionValueText(chosen.quality, option).c_str(),
                   from.empty() ? "by default" : "from ", from.c_str());
    }
}

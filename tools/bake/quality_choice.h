#pragma once

#include <array>
#include <string>

#include "bake_options.h"
#include "lightmap/bake_quality_options.h"
#include "lightmap/bake_settings.h"

// Where one quality option of a bake came from.
enum class QualitySource { Default, File, Flag, Preset };

// The quality options of one bake, each with its source.
struct ChosenQuality {
    BakeQuality quality;
    std::array<QualitySource, kBakeQualityOptionCount> sources{};
    std::string settingsFile;   // the name of the level's bake settings file, empty when none
    bool settingsRead = false;  // false with a name: --no-settings left the file unread
    const BakeQualityPreset* preset = nullptr;  // the --quality preset, nullptr when none
};

// The quality options of the bake: each the command line gives, otherwise the one its --quality
// preset sets, otherwise the one the level's bake settings file holds (unless --no-settings),
// otherwise its default. Call with the level's
// paths set. Returns false, with `problem` naming the file and what is wrong, when the file is
// there but cannot be read: a bake without it would write other lightmaps than it asks for.
bool ChooseBakeQuality(const BakeOptions& options, ChosenQuality& chosen, std::string& problem);

// Logs each value and where it came from (an option named only when set, only then or when a
// preset set it), when there is a bake settings file or the command line gives a quality option
// or preset; otherwise logs nothing.
void LogChosenQuality(const ChosenQuality& chosen);

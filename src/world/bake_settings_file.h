#pragma once

#include <optional>
#include <string>

#include "lightmap/bake_settings.h"

// The level's bake settings: the quality options of "Build with bounce light", kept beside the
// level as "<levelName>.bake" in the data folder (the level file itself never holds them), in
// the text of world/bake_quality_text.h.

// The file's path, or nothing when the level's name cannot name a file in its folder.
std::optional<std::string> BakeSettingsPath();

// The options the file holds. A missing file gives the defaults; a file that cannot be read
// or holds anything else gives the defaults too, with a line in the log that says why, and is
// kept as "<name>.bak" by the next WriteBakeSettings before it is replaced.
BakeQuality ReadBakeSettings();

// Writes the options through a temporary file that replaces the old one only when complete.
// Returns false, with a line in the log, when they were not written.
bool WriteBakeSettings(const BakeQuality& quality);

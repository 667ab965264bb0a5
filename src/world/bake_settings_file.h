#pragma once

#include <optional>
#include <string>

#include "lightmap/bake_settings.h"
#include "world/bake_quality_text.h"

// The level's bake settings: the quality options of "Build with bounce light", kept beside the
// level as "<levelName>.bake" in the data folder (the level file itself never holds them), in
// the text of world/bake_quality_text.h.

// The file's path, or nothing when the level's name cannot name a file in its folder.
std::optional<std::string> BakeSettingsPath();

// The options the file holds. A missing file gives the defaults; a file that cannot be read
// or holds anything else gives the defaults too, with a line in the log that says why, and is
// kept as "<name>.bak" by the next WriteBakeSettings before it is replaced.
BakeQuality ReadBakeSettings();

// The options the file holds, for a bake that stops rather than take other options than the
// file asks for: `quality` holds them when the file reads, `given` which of them the file sets;
// `quality` stays empty when there is no file. Returns false, with `problem` saying what is
// wrong ("line 2: bounces must be ..."), for a file that is there but cannot be read; it is
// then kept aside as ReadBakeSettings keeps it.
bool ReadBakeSettingsIfAny(std::optional<BakeQuality>& quality, BakeQualityKeys& given,
                           std::string& problem);

// The file's settings for the editor's every build (FollowLevelBakeSettings); a missing file, or
// one that cannot be read (the bake settings dialog names it when it opens), gives the
// defaults. Logs nothing.
BakeQuality ReadLevelBakeSettingsQuietly();

// Writes the options through a temporary file that replaces the old one only when complete,
// and has the editor's builds follow its two-sided shadows. Returns false, with a line in the
// log, when they were not written.
bool WriteBakeSettings(const BakeQuality& quality);

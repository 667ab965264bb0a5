#pragma once

#include <filesystem>

namespace interchange {

// Writes the imported level's bake settings file (NAME.bake) with two-sided shadows on. An
// imported interior's walls, floors and ceilings face into its rooms, so with one-sided
// shadows a light outside a room would shine through the backs of its walls. The file holds
// that one line, and for a level lit by daylight (interchange/level_daylight.h) the sky's two
// colours after it, as the bake option table writes them; every other option keeps its
// default. Returns false when it cannot be written.
bool WriteImportedBakeSettings(const std::filesystem::path& path, bool daylight);

}  // namespace interchange

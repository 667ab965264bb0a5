#pragma once

#include <filesystem>
#include <string>

#include "interchange/gltf_level_source.h"

namespace interchange {

// glTF counts in metres. A level that keeps its units per metre beside it, FOLDER/NAME.units
// (level/level_units_file.h, written by the import), is given back in metres: its objects'
// positions and its lights' positions and ranges divided by that many units. A level
// without the file is left exactly as it is. Returns false, with one line naming the file and
// its fault, when the file is there but cannot be read.
bool LevelInMetres(const std::filesystem::path& levelFile, ExportLevel& level,
                   std::string& error);

}  // namespace interchange

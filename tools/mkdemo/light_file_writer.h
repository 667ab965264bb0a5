#pragma once

#include <filesystem>
#include <vector>

#include "mkdemo/demo_level.h"

namespace mkdemo {

// Writes the level's lights in the editor's light file layout: version 1, the count, one
// 84-byte record per light, then the ambient colour as blue, green, red.
bool WriteDemoLightFile(const std::filesystem::path& path, const DemoLevel& level);

}  // namespace mkdemo

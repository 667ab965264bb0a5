#pragma once

#include <filesystem>
#include <string>

#include "mkdemo/materials.h"

namespace mkdemo {

// The companion that carries a texture's alpha channel: the file-name part without folder
// and extension, followed by "_a.bmp".
std::string AlphaCompanionName(const std::string& textureName);

// Writes the material's texture into the data folder, its alpha companion beside it, and, for
// materials with mip levels, "Mips/01name", "Mips/02name", ... down to a 1 x 1 picture.
bool WriteMaterialFiles(const std::filesystem::path& dataDir, Material material);

// A square lightmap texture filled with mid-grey, so that a level shows before its first build.
bool WriteLightmapTexture(const std::filesystem::path& path, int size);

}  // namespace mkdemo

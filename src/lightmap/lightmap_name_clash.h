#pragma once

#include <filesystem>
#include <string>

// What else of the loaded level a lightmap file would overwrite: the file of a texture entry
// that is no lightmap, a texture's alpha companion or a mip file, found as texture loading
// finds them (level/textures.h), or one that a file of that name would become at the next
// load. `target` is the lightmap's file as resolved inside the data folder, the current
// folder. Returns "" when the file is the lightmap's alone, otherwise what it is besides, as
// "the base texture bricks.bmp".
std::string LightmapNameClash(const std::filesystem::path& target);

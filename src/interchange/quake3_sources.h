#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/quake3_files.h"

namespace interchange {

// Larger map files than any the map compiler writes for the game are refused.
constexpr uint64_t kMaxQuake3MapBytes = 256ull << 20;

// The map's bytes and the places its pictures and scripts are looked up in: for a package,
// its map maps/NAME.bsp (`mapName`, or the only map), the package itself and then the other
// packages of its folder; for a ".bsp", the map's folder and the packages there. When that
// folder is "maps", the game folder above it takes its place if `outside` allows reading
// there; otherwise a warning says its files are left out. Every file is opened through the
// confinement of `files`; packages beside the source that cannot be read or are refused are
// left out with a warning. False with one line when the map cannot be had.
bool OpenQuake3Map(const std::filesystem::path& source, const std::string& mapName,
                   OutsidePaths outside, std::vector<uint8_t>& mapBytes, Quake3Files& files,
                   std::vector<std::string>& warnings, std::string& error);

}  // namespace interchange

#pragma once

#include <filesystem>
#include <string>

#include "interchange/read_confinement.h"
#include "interchange/source_scene.h"

namespace interchange {

// Whether the importer reads this source with its own Quake 3 reader: a package (".pk3") or
// a map (".bsp", or any file starting with the magic "IBSP").
bool IsQuake3Source(const std::filesystem::path& source);

// Reads a Quake 3 map into a scene: the world's polygon and mesh faces and its curved patches
// (tessellated) as one mesh per shader, sky and invisible faces left out; each shader's
// picture from the map's files; each light entity as a point light; each spawn point as a
// start. Map (x, y, z), z up, becomes level (x, z, y), in map units.
//
// A map is read from the ".bsp" itself or from the package, `mapName` choosing maps/NAME.bsp
// (needed when the package holds several). Pictures and shader scripts are looked up in the
// package (or the map's folder, the one above when that is "maps") and then in the other
// packages beside it, the last by name first, as the game searches them. Only regular files
// are read, and only in the source's folder and below unless `outside` allows more: the game
// folder above "maps" is then read too. Returns false with one line when the map or package
// is damaged or holds more than an import handles.
bool ReadQuake3Scene(const std::filesystem::path& source, const std::string& mapName,
                     OutsidePaths outside, SourceScene& scene, std::string& error);

}  // namespace interchange

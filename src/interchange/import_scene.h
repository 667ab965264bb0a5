#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "interchange/isolated_read.h"
#include "interchange/read_confinement.h"
#include "interchange/source_scale.h"
#include "unwrap/unwrap.h"

namespace interchange {

struct ImportOptions {
    std::filesystem::path source;
    std::filesystem::path outDir;  // must not exist, or be an empty folder
    std::string name;              // level name; empty: the source's (or map's) file stem
    unwrap::UnwrapOptions unwrap;  // lightmap size, density or pages, padding, hard angle
    // Level units a metre of the source becomes (a source without a unit counts as metres),
    // kFewestUnitsPerMetre to kMostUnitsPerMetre (level/level_units_file.h); kept as NAME.units.
    double unitsPerMetre = kDefaultUnitsPerMetre;
    std::string map;               // a Quake 3 package's map to import: maps/MAP.bsp
    // Keep the lightmap layout the source brings (a Quake 3 map's) instead of unwrapping;
    // `unwrap` is then not used.
    bool keepLightmapUVs = false;
    // Whether the files the source names (buffers, material libraries, textures) may lie
    // outside its folder; by default such a file is refused and named.
    OutsidePaths outsidePaths = OutsidePaths::Refused;
    // The source is read in a child process with these limits, so a reader that crashes,
    // aborts or loops on a hostile file ends the import with one line instead of taking the
    // importer with it. False reads it in this process: for a fuzzer, which must see such a
    // crash itself.
    bool readInChildProcess = true;
    ReaderProcessOptions reader;
    // Runs on the complete level in the staging folder, given the path of its NAME.kq, before
    // the level is flushed and moved into place (lumaren-import bakes the lightmaps there);
    // false, with `error` in one line, fails the import. Empty: the lightmaps stay black.
    std::function<bool(const std::filesystem::path& levelFile, std::string& error)>
        bakeLightmaps;
    // Stage lines ("reading", "unwrapping", "writing", "baking", "flushing") and warnings, one
    // line each.
    std::function<void(const std::string&)> progress;
    std::function<void(const std::string&)> warning;
};

struct ImportSummary {
    std::string levelName;
    size_t objects = 0;
    size_t triangles = 0;
    int charts = 0;
    int lightmapPages = 0;
    int lightmapSize = 0;  // texels a side of each page
    size_t textures = 0;  // base textures
    size_t lights = 0;
    double texelSize = 0;  // world units per lightmap texel
    double unitsPerSourceUnit = 0;  // the scale from the source's positions to the level's
    double seconds = 0;
    unwrap::UnwrapReport layout;  // the lightmap layout's figures
};

// Reads the source scene and writes a complete level folder at options.outDir: NAME.kq with
// one kind-1 object per mesh, lightmap page and 65,536-vertex chunk, the base textures and
// black lightmaps as BMP files (baked by options.bakeLightmaps when given), NAME.lit,
// NAME.view with the source's first start or camera, or else a start view of the whole
// level (none, with a warning, for a level too far out for a view file), and NAME.units with
// the level's units per metre; outDir's missing parent folders are made. Every length of the source is scaled into level units first, so
// the lights reach as far across the level as they would unscaled. All or nothing: on
// failure, or when SIGINT, SIGTERM or SIGHUP ends the process, nothing is left at outDir, and
// on failure `error` holds one line saying what is wrong ("the importer stopped on this file:
// ..." when the reading process crashed, aborted or ran out of time or memory).
bool ImportScene(const ImportOptions& options, ImportSummary& summary, std::string& error);

// The level name used for a source when none is given: its stem reduced to plain characters.
std::string DefaultLevelName(const std::filesystem::path& source);

}  // namespace interchange

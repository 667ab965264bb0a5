#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "interchange/read_confinement.h"
#include "unwrap/unwrap.h"

namespace interchange {

struct ImportOptions {
    std::filesystem::path source;
    std::filesystem::path outDir;  // must not exist, or be an empty folder
    std::string name;              // level name; empty: the source's file stem
    unwrap::UnwrapOptions unwrap;  // lightmap size, density or pages, padding, hard angle
    // Whether the files the source names (buffers, material libraries, textures) may lie
    // outside its folder; by default such a file is refused and named.
    OutsidePaths outsidePaths = OutsidePaths::Refused;
    // Stage lines ("reading", "unwrapping", "writing") and warnings, one line each.
    std::function<void(const std::string&)> progress;
    std::function<void(const std::string&)> warning;
};

struct ImportSummary {
    std::string levelName;
    size_t objects = 0;
    size_t triangles = 0;
    int charts = 0;
    int lightmapPages = 0;
    size_t textures = 0;  // base textures
    size_t lights = 0;
    double texelSize = 0;  // world units per lightmap texel
    double seconds = 0;
    unwrap::UnwrapReport layout;  // the lightmap layout's figures
};

// Reads the source scene and writes a complete level folder at options.outDir: NAME.kq with
// one kind-1 object per mesh, lightmap page and 65,536-vertex chunk, the base textures and
// black lightmaps as BMP files, and NAME.lit. All or nothing: on failure nothing is left at
// outDir and `error` holds one line saying what is wrong.
bool ImportScene(const ImportOptions& options, ImportSummary& summary, std::string& error);

// The level name used for a source when none is given: its stem reduced to plain characters.
std::string DefaultLevelName(const std::filesystem::path& source);

}  // namespace interchange

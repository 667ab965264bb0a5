#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "interchange/import_scene.h"
#include "level/level_view.h"

// What a check of a written level folder found.
struct LevelFacts {
    size_t objects = 0;
    size_t faces = 0;
    size_t lightmaps = 0;
    size_t lights = 0;
    std::vector<std::string> textureNames;
};

// Imports `source` into `outDir` with default options (changed by `adjust`), collecting the
// warnings. Returns whether the import succeeded; `error` holds its message.
struct ImportRun {
    bool ok = false;
    std::string error;
    std::vector<std::string> warnings;
    interchange::ImportSummary summary;
};
ImportRun RunImport(const std::filesystem::path& source, const std::filesystem::path& outDir,
                    void (*adjust)(interchange::ImportOptions&) = nullptr);

// Reads the level with the editor's level reader and checks everything the format demands:
// kind-1 objects within 65,536 vertices, face indices inside, texture and lightmap indices
// inside the table, plain texture names of at most 49 characters naming files in the folder,
// square power-of-two lightmap BMPs used as nothing else, lightmap UVs inside [0, 1], a start
// view (`start` when the source places a player, else the view that frames the level's drawn
// box), a light file with at least one light, and NAME.bake with two-sided shadows and, for a
// level lit by daylight (its one sun and the daylight ambient), the daylight sky. Reports
// failures through gtest.
LevelFacts CheckLevelFolder(const std::filesystem::path& folder, const std::string& name,
                            const std::optional<LevelView>& start = std::nullopt);

// Every file below the folder, relative to it.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);

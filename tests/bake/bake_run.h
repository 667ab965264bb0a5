#pragma once

#include <filesystem>
#include <string>

// Runs of the lumaren-bake program on small generated levels.

// A floor under a blocker, each on its own lightmap; the blocker covers only the left half of
// its lightmap. A static light and a dynamic light above them.
void WriteShadowLevel(const char* folder, const char* name);

struct BakeRun {
    int exitCode;
    std::string out, err, log;
};

// Runs the bake in `folder` with the arguments.
BakeRun Bake(const std::filesystem::path& folder, const std::string& arguments);

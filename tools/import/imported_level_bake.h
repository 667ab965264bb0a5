#pragma once

#include <filesystem>
#include <functional>
#include <string>

// Bakes the lightmaps of a level just written, in its folder, as `lumaren-bake NAME.kq` run
// there does (LevelBake, reading the level's NAME.bake when there is one), so the level opens
// lit: the static build only, whose lightmaps are the level's files, and without a log. Each
// failure the build meets goes to `tell` as one line when it happens. Returns false with
// `error` in one line when the level cannot be baked or a lightmap not calculated or written.
bool BakeImportedLevel(const std::filesystem::path& levelFile,
                       const std::function<void(const std::string&)>& tell, std::string& error);

#include "imported_level_bake.h"

#include "level_bake.h"
#include "platform/working_dir.h"

bool BakeImportedLevel(const std::filesystem::path& levelFile,
                       const std::function<void(const std::string&)>& tell, std::string& error) {
    // The level's folder is the bake's working and data folder, as with `cd FOLDER &&
    // lumaren-bake NAME.kq`, so a folder's path longer than a data folder's may be bakes too.
    const std::filesystem::path folder =
        levelFile.has_parent_path() ? levelFile.parent_path() : std::filesystem::path(".");
    const platform::ScopedWorkingDir inFolder(folder.c_str());
    std::string problem;
    if (!inFolder.entered()) {
        problem = "cannot enter " + folder.string();
    } else {
        BakeOptions options;
        options.levelFile = levelFile.filename().string();
        options.builds = {kBuildStatic};
        LevelBake bake("");
        if (bake.Prepare(options, problem) && bake.Run({}, tell, problem)) {
            problem = bake.Shortfall();
        }
    }
    if (problem.empty()) return true;
    error = "cannot bake the lightmaps: " + problem +
            "; --no-bake imports the level with black lightmaps";
    return false;
}

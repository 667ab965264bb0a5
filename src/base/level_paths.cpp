/*
 * Keeps the level's folder and name in two fixed buffers and joins them into the level file's
 * path. They are filled either with the demo level or from a path the user gave, which is checked
 * first.
 */
#include "base/level_paths.h"

#include <cstdio>
#include <filesystem>

#include "platform/regular_file.h"

char levelName[kPathBytes];
char dataFolder[kPathBytes];

namespace {

constexpr char kLevelExtension[] = ".kq";

}  // namespace

int SetLevelPaths() {
    snprintf(dataFolder, sizeof dataFolder, "%s", "data");
    snprintf(levelName, sizeof levelName, "%s", "demo");
    return 1;
}

std::string LevelFilePath() {
    return std::string(dataFolder) + "/" + levelName + kLevelExtension;
}

bool SetLevelPathsFromFile(const std::string& levelFile, std::string& problem) {
    const std::filesystem::path path(levelFile);
    // "maps/e1.kq" gives the folder "maps" and the name "e1". A file called just ".kq" has no
    // extension by the library's rules, so it is refused below.
    const std::string name = path.stem().string();
    std::string folder = path.parent_path().string();
    if (folder.empty()) folder = ".";
    if (path.extension() != kLevelExtension || name.empty()) {
        problem = "Cannot open " + levelFile + ": a level file's name ends in .kq";
        return false;
    }
    // Leaves room for the terminating zero: 255 bytes fit, so the copies below cut nothing.
    if (folder.size() >= kPathBytes || name.size() >= kPathBytes) {
        problem = "Cannot open " + levelFile + ": the path is longer than " +
                  std::to_string(kPathBytes - 1) + " bytes";
        return false;
    }
    std::error_code error;
    // With an error code the test doesn't throw; a missing file is simply no folder, and opening
    // it then gives the reason.
    if (std::filesystem::is_directory(path, error)) {
        problem = "Cannot open " + levelFile + ": it is a folder";
        return false;
    }
    std::string why;
    FILE* file = platform::OpenRegularFile(levelFile.c_str(), &why);
    if (!file) {
        problem = "Cannot open " + levelFile + ": " + why;
        return false;
    }
    fclose(file);
    // Written only after every check has passed, so a refused path leaves the current level in
    // place.
    snprintf(dataFolder, sizeof dataFolder, "%s", folder.c_str());
    snprintf(levelName, sizeof levelName, "%s", name.c_str());
    return true;
}

#pragma once

#include <optional>
#include <string>

constexpr unsigned kPathBytes = 256;

// Name of the level and the folder that holds its files, set once at start.
extern char levelName[kPathBytes];
extern char dataFolder[kPathBytes];

// The demo level: "demo" in the folder "data".
int SetLevelPaths();

// The level's own file: FOLDER/NAME.kq of the two names above.
std::string LevelFilePath();

// A file kept beside the level: FOLDER/NAME with the extension (".bake"), or nothing when the
// level's name is no plain name, which could name a file outside its folder.
std::optional<std::string> LevelCompanionPath(const char* extension);

// The level of a file "FOLDER/NAME.kq": its folder (the working folder when the path names
// none) becomes the data folder and NAME the level name. The file must be readable; otherwise
// nothing changes, the result is false and `problem` says why in a sentence fit for the user.
bool SetLevelPathsFromFile(const std::string& levelFile, std::string& problem);

#pragma once

constexpr unsigned kPathBytes = 256;

// Name of the level and the folder that holds its files, set once at start.
extern char levelName[kPathBytes];
extern char dataFolder[kPathBytes];

int SetLevelPaths();

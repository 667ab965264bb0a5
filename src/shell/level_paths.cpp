/*
 * Fills in the fixed folder and level names; snprintf keeps both terminated within kPathBytes.
 */
#include "shell/level_paths.h"

#include <cstdio>

char levelName[kPathBytes];
char dataFolder[kPathBytes];

int SetLevelPaths() {
    snprintf(dataFolder, sizeof dataFolder, "%s", "data");
    snprintf(levelName, sizeof levelName, "%s", "demo");
    return 1;
}

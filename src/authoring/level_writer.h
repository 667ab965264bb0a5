#pragma once

#include "level/level.h"

// Writes a Level in the layout the level reader reads. Used by tools and tests to make
// level files from code.
bool WriteLevelFile(const Level& level, const char* path);

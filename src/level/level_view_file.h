#pragma once

#include <string>
#include <string_view>

#include "level/level_view.h"

// A level's start view, kept beside it as "<name>.view", one "key=value" line each:
//
//     position=120 80 -340
//     yaw=45
//     pitch=30
//
// Each key exactly once; empty lines and lines starting with '#' are skipped. The position's
// coordinates lie within kFarthestViewCoordinate, the angles (degrees) within
// kWidestViewAngle. Numbers are written in the shortest form without an exponent that reads
// back to the same float.

std::string LevelViewText(const LevelView& view);

// Reads the text into `view`. On a line that is not a known key with a value it may take, a
// key given twice or a key left out, returns false with `problem` naming it ("line 2: yaw must
// be a number from -360 to 360") and leaves `view` alone.
bool ParseLevelView(std::string_view text, LevelView& view, std::string& problem);

enum class LevelViewRead {
    Missing,  // no file of that name: the level has no start view
    Read,
    Refused,  // a folder, unreadable, too long or not a view; `problem` says why
};
LevelViewRead ReadLevelViewFile(const std::string& path, LevelView& view, std::string& problem);

// Writes the view through a temporary file that replaces the old one only when complete.
// Returns false when it was not written.
bool WriteLevelViewFile(const std::string& path, const LevelView& view);

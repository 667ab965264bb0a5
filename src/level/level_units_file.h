#pragma once

#include <string>
#include <string_view>

// How many of a level's units make one metre, kept beside the level as "<name>.units" by the
// import, which scales a source into the editor's units, so that the glTF export can give the
// level back in metres:
//
//     units_per_metre=32
//
// The one key exactly once; empty lines and lines starting with '#' are skipped. A level
// without the file has no known unit: it exports in its own units, as they are.

// The scales a level may have: from a millimetre a unit to a thousand units a millimetre.
constexpr double kFewestUnitsPerMetre = 0.001;
constexpr double kMostUnitsPerMetre = 1000000;

std::string LevelUnitsText(double unitsPerMetre);

// Reads the text into `unitsPerMetre`. On a line that is not the key with a number from
// kFewestUnitsPerMetre to kMostUnitsPerMetre, the key given twice or left out, returns false
// with `problem` naming it ("line 1: units_per_metre must be a number from 0.001 to 1000000")
// and leaves `unitsPerMetre` alone.
bool ParseLevelUnits(std::string_view text, double& unitsPerMetre, std::string& problem);

enum class LevelUnitsRead {
    Missing,  // no file of that name: the level's unit is not known
    Read,
    Refused,  // a folder, unreadable, too long or not a units file; `problem` says why
};
LevelUnitsRead ReadLevelUnitsFile(const std::string& path, double& unitsPerMetre,
                                  std::string& problem);

// Writes the file through a temporary that replaces the old one only when complete. Returns
// false when it was not written.
bool WriteLevelUnitsFile(const std::string& path, double unitsPerMetre);

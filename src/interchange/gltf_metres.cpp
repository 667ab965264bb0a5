/*
 * Rescales a loaded level in place from level units to metres. The units file is read before
 * anything is touched, so a refused one leaves the level unchanged. Normals and texture
 * coordinates need no change under a uniform scale. A second call would divide again, so it
 * belongs once between reading the level and building the model.
 */
#include "interchange/gltf_metres.h"

#include "level/level_units_file.h"

namespace interchange {

namespace {

// At 64 units per metre, a length of 128 becomes 2. The division runs in double and is rounded
// once, on the way back to float.
float InMetres(float length, double unitsPerMetre) {
    return static_cast<float>(length / unitsPerMetre);
}

}  // namespace

bool LevelInMetres(const std::filesystem::path& levelFile, ExportLevel& level,
                   std::string& error) {
    const std::filesystem::path unitsFile =
        levelFile.parent_path() / (levelFile.stem().string() + ".units");
    double unitsPerMetre = 0;
    std::string problem;
    switch (ReadLevelUnitsFile(unitsFile.string(), unitsPerMetre, problem)) {
    case LevelUnitsRead::Missing: return true;
    case LevelUnitsRead::Refused:
        error = "cannot read the level's units " + unitsFile.string() + ": " + problem;
        return false;
    case LevelUnitsRead::Read: break;
    }
    for (ExportObject& object : level.objects) {
        for (float& coordinate : object.positions) coordinate = InMetres(coordinate, unitsPerMetre);
    }
    for (LightFileRecord& light : level.lights) {
        for (float& coordinate : light.position) coordinate = InMetres(coordinate, unitsPerMetre);
        light.range = InMetres(light.range, unitsPerMetre);
        // Recomputed so that the two range fields of the record keep agreeing.
        light.rangeSquared = light.range * light.range;
    }
    return true;
}

}  // namespace interchange

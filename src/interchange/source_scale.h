#pragma once

#include "interchange/source_scene.h"

namespace interchange {

// Level units a metre unless the import is told otherwise. The editor's camera moves 8 units a
// frame (500 units a second at its 62.5 frames at most), its near plane is 1 unit ahead, its
// far plane 2000 units and a new light reaches 150 units: at 32 units a metre that is a flight
// of 15.6 m/s, a near plane of 3 cm, a view 62.5 m deep and a lamp lighting a room 4.7 m
// across, and a person of 1.75 m stands 56 units tall, as a Quake 3 player does in the maps the
// camera was made for. A power of two, so scaling to level units and back to metres is exact.
constexpr double kDefaultUnitsPerMetre = 32;

// Level units per unit of the source: `unitsPerMetre` times the length of the source's unit in
// metres, a metre when it names none.
double LevelUnitsPerSourceUnit(const SourceScene& scene, double unitsPerMetre);

// Multiplies every length of the scene by `factor`: mesh positions, light positions and
// ranges, start positions. Nothing changes for a factor of 1.
void ScaleSourceScene(SourceScene& scene, double factor);

}  // namespace interchange

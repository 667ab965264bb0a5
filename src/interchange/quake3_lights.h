#pragma once

#include <string>
#include <vector>

#include "interchange/quake3_entities.h"
#include "interchange/source_scene.h"

namespace interchange {

// Map units a light of the given intensity reaches: where the map compiler's inverse-square
// point light of that intensity (7500 / d^2 of it, on a scale of 255) falls to a tenth of full
// brightness. The level's light falls off linearly to nothing there.
float Quake3LightReach(float intensity);

// Every "light" entity as a point light at its origin, in level space, with its "_color"
// (default white) and the reach of its "light" intensity (default 300); every
// info_player_deathmatch and info_player_start as a start at eye height looking along its
// "angle". An entity without a readable origin, and a light that darkens, is left out and
// named in the scene's warnings.
void ReadQuake3Lights(const std::vector<Quake3Entity>& entities, SourceScene& scene);

// Map (x, y, z), z up, right-handed, to level (x, z, y), y up, left-handed.
void Quake3ToLevelSpace(const float map[3], float level[3]);

}  // namespace interchange

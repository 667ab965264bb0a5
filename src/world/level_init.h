#pragma once

#include "lightmap/bake_settings.h"
#include "world/level_lightmaps.h"

// Loading a level runs the lightmap layout too, so it sits above both level/ and lightmap/:
// level/ only reads and holds the level.
// Start-up stage of the level: reads "<levelName>.kq" from the data folder into TheLevel(),
// makes its textures, moves the kind-1 objects into world space, gives their faces planes and
// lays out the lightmap texels into levelLightmaps' tables.
// The working directory is the one from before the call afterwards, also on failure.
int LevelInit();
// The same, with the lightmap texels laid out as `settings` say.
int LevelInit(const BakeSettings& settings);
// Shutdown counterpart: textures, face planes and the level records. Safe after a LevelInit
// that failed.
void LevelCleanup();

#pragma once

#include <cstdint>

#include "lights/light.h"

// The lights of the run: a list behind a head record that is never drawn, counted or
// written. List order is creation order and file order.
extern Light* LightList;  // the head; null before LightsInit and after LightsCleanup
extern uint32_t lightCount, dynamicLightCount;
extern Light* selectedLight;
extern uint8_t ambientColor[3];  // blue, green, red

// A zero-filled light linked at the tail, with its per-lightmap tables allocated.
Light* AllocateLight(uint32_t isDynamic);

// A new light at the camera, selected. Returns 0 when its targets cannot be built; the light
// then stays in the list, counted but unselected and without usable dynamic lightmaps.
int CreateLightAtCamera(const float position[3], uint32_t isDynamic);

// Adds the light of a light file record, as CreateLightAtCamera does.
int AddLightFromRecord(const LightFileRecord& record);

// Unlinks and frees a light; a static light marks the lightmaps it reached dirty. The caller
// clears selectedLight.
void DeleteLight(Light* light);

// Makes the list and reads the level's light file from the data folder, when there is one.
int LightsInit();

// Writes the light file and frees every light; does nothing more when LightsInit never ran.
void LightsCleanup();

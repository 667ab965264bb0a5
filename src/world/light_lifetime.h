#pragma once

#include <cstdint>

#include "lights/light.h"

// A light of the list lives with its lightmap tables and targets: it is made with them and
// freed with them, so making and freeing lights sits above both lights/ and lightmap/.

// A zero-filled light linked at the tail, with its per-lightmap tables allocated.
Light* AllocateLight(uint32_t isDynamic);

// A new light at the camera, selected. Returns 0 when its targets cannot be built; the light
// then stays in the list, counted but unselected and without usable dynamic lightmaps.
int CreateLightAtCamera(const float position[3], uint32_t isDynamic);

// A new static spot light at the camera shining along `direction` (not zero), with a cone of
// 20 to 30 degrees; otherwise as CreateLightAtCamera.
int CreateSpotLightAtCamera(const float position[3], const float direction[3]);

// A new static sun shining along `direction` (not zero) with a disc half a degree wide, its
// marker at the camera; otherwise as CreateLightAtCamera.
int CreateSunAtCamera(const float position[3], const float direction[3]);

// Adds the light of a light file record, as CreateLightAtCamera does.
int AddLightFromRecord(const LightFileRecord& record);

// Unlinks and frees a light; a static light marks the lightmaps it reached dirty. The caller
// clears selectedLight.
void DeleteLight(Light* light);

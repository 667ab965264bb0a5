#pragma once

#include <cstdint>

#include "lights/light.h"
#include "pixels/surface.h"

// Decides which lightmaps the light reaches. A static light marks dirty the lightmaps it
// reached before and reaches now; a dynamic light gets one fresh dynamic lightmap surface per
// lightmap it reaches and the objects to draw them on. Returns 0 when a surface cannot be
// made: the light then has no usable dynamic lightmaps until its next successful build.
int BuildLightTargets(Light& light);

// 1 when some covered texel of the lightmap lies within the light's range (inclusive) and has
// the light strictly in front of its face. No shadow test.
int LightReachesLightmap(uint32_t lightmapIndex, const Light& light);

// A new square texture surface with the side and pixel format of the given lightmap texture
// surface, or null (also for a missing source).
platform::SurfaceRef BuildSurfFromSurf(platform::Surface* surface);

// Frees a dynamic light's surfaces, dlmSurfaces, dlmLightmapIndex and targetObjects.
void ReleaseLightTargets(Light& light);

// 0 for a dynamic light whose last target build failed: its dynamic lightmaps must be neither
// calculated nor drawn.
int LightTargetsUsable(const Light& light);

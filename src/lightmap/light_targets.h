#pragma once

#include <cstdint>
#include <span>

#include "level/level.h"
#include "lightmap/lightmap.h"
#include "lights/light.h"
#include "pixels/surface.h"

// Decides which lightmaps the light reaches. A static light marks dirty the lightmaps it
// reached before and reaches now; a dynamic light gets one fresh dynamic lightmap surface per
// lightmap it reaches and the objects to draw them on. Returns 0 when a surface cannot be
// made: the light then has no usable dynamic lightmaps until its next successful build.
// `tables` are the level's lightmap tables (their lightmapDirty marks are set here),
// `textureSurfaces` its texture surfaces, which dynamic lightmaps are shaped after.
int BuildLightTargets(Light& light, const Level& level, LightmapTables& tables,
                      std::span<const platform::SurfaceRef> textureSurfaces);

// 1 when some covered texel of the lightmap lies within the light's range (inclusive) and has
// the light strictly in front of its face; for a sun, when some covered texel faces it. No
// shadow test.
int LightReachesLightmap(const Lightmap& lightmap, const Light& light);

// A new square texture surface with the side and pixel format of the given lightmap texture
// surface, or null (also for a missing source).
platform::SurfaceRef BuildSurfFromSurf(platform::Surface* surface);

// Frees a dynamic light's surfaces, dlmSurfaces, dlmLightmapIndex and targetObjects.
void ReleaseLightTargets(Light& light);

// 0 for a dynamic light whose last target build failed: its dynamic lightmaps must be neither
// calculated nor drawn.
int LightTargetsUsable(const Light& light);

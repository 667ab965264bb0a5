#pragma once

#include <cstdint>
#include <span>

#include "level/level.h"
#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "pixels/surface.h"

// Lays out into `tables` the texels of every lightmap texture used by the kind-1 objects of the
// level, as `settings` say: one Lightmap per distinct texture, in order of first use, every
// lightmap marked dirty. Runs after the objects are in world space with their face planes and
// the texture surfaces (`textureSurfaces`, one per texture of the level) exist. Returns 0,
// with the tables released, for a lightmap texture without a surface, one that is not square,
// or one whose surface cannot be locked.
int BuildLightmapInfo(Level& level, std::span<const platform::SurfaceRef> textureSurfaces,
                      const BakeSettings& settings, LightmapTables& tables);

// Side of a lightmap's texel grid: the width of its texture surface. Returns 0 when the
// surface stays locked elsewhere through every retry.
uint32_t GetLightmapSize(platform::Surface& surface);

// Frees the lightmap tables with the level.
void ReleaseLightmapInfo(LightmapTables& tables);

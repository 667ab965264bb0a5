#pragma once

#include <cstdint>

#include "lightmap/bake_settings.h"
#include "lightmap/direction_grid.h"

// While one lives, IsOccluded searches the segments from every light of the light list that
// casts shadows in the build halves of `flags` (static lights for kBuildStatic, dynamic ones for
// kBuildDynamic) through a DirectionGrid around that light, all built at construction; segments
// from anywhere else take the plain search. With shadows off in `settings` it builds none; it
// builds on the settings' threads. The level and the lights must not change meanwhile.
class ScopedShadowIndex {
public:
    ScopedShadowIndex(uint32_t flags, const BakeSettings& settings);
    ~ScopedShadowIndex();
    ScopedShadowIndex(const ScopedShadowIndex&) = delete;
    ScopedShadowIndex& operator=(const ScopedShadowIndex&) = delete;
};

// The grid around `origin`, or null while no index is in use or none is built there.
const DirectionGrid* ShadowGridAt(const float origin[3]);

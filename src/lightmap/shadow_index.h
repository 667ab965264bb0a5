#pragma once

#include <cstdint>
#include <vector>

#include "lightmap/bake_settings.h"
#include "lightmap/direction_grid.h"
#include "lights/light.h"

// A DirectionGrid around every light of the light list that casts shadows in the build halves
// of `flags` (static lights for kBuildStatic, dynamic ones for kBuildDynamic), all built at
// construction on the settings' threads; none with shadows off. Rays from the other lights take
// the plain search. The level and the lights must not change while it is in use.
class ShadowIndex {
public:
    ShadowIndex(uint32_t flags, const BakeSettings& settings);
    ShadowIndex(const ShadowIndex&) = delete;
    ShadowIndex& operator=(const ShadowIndex&) = delete;

    // The grid the light's rays are searched through, or null.
    const DirectionGrid* GridFor(const Light& light) const;

private:
    std::vector<DirectionGrid> grids_;
    std::vector<const Light*> lights_;   // with grids, in list order
    std::vector<uint32_t> gridOfLight_;  // lights at one place share its grid
};

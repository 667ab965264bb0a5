#include "lightmap/shadow_index.h"

#include <cmath>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap_build.h"
#include "lights/light_list.h"

namespace {

bool SamePoint(const float a[3], const float b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Whether rays from the light are cast in this build and can use a grid. A position that is
// not a plain number is left to the plain search.
bool WantsGrid(const Light& light, uint32_t flags) {
    const float* at = light.position;
    const uint32_t half = light.isDynamic ? kBuildDynamic : kBuildStatic;
    if (light.castShadows == 0 || (flags & half) == 0) return false;
    return std::isfinite(at[0]) && std::isfinite(at[1]) && std::isfinite(at[2]);
}

}  // namespace

ShadowIndex::ShadowIndex(uint32_t flags, const BakeSettings& settings) {
    if (!settings.shadows) return;
    // The positions rays are cast from, each place once.
    std::vector<const float*> origins;
    for (const Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        if (!WantsGrid(*light, flags)) continue;
        uint32_t grid = 0;
        while (grid < origins.size() && !SamePoint(origins[grid], light->position)) ++grid;
        if (grid == origins.size()) origins.push_back(light->position);
        lights_.push_back(light);
        gridOfLight_.push_back(grid);
    }
    grids_.resize(origins.size());
    const std::vector<FaceReach> faces = origins.empty() ? std::vector<FaceReach>() : FaceReaches();
    RunOnBakeThreads(static_cast<uint32_t>(origins.size()), settings.ThreadCount(),
                     [&](uint32_t i) { grids_[i].Build(origins[i], faces); });
}

const DirectionGrid* ShadowIndex::GridFor(const Light& light) const {
    for (size_t i = 0; i < lights_.size(); ++i) {
        if (lights_[i] == &light) return &grids_[gridOfLight_[i]];
    }
    return nullptr;
}

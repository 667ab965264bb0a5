#include "lightmap/shadow_index.h"

#include <cmath>
#include <memory>
#include <vector>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap_build.h"
#include "lightmap/shadow_test.h"
#include "lights/light_list.h"

namespace {

std::unique_ptr<std::vector<DirectionGrid>> activeGrids;

bool SamePoint(const float a[3], const float b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// The positions rays are cast from: lights that cast shadows, each place once. A position
// that is not a plain number is left to the plain search.
std::vector<const float*> ShadowOrigins(uint32_t flags, const BakeSettings& settings) {
    std::vector<const float*> origins;
    if (!settings.shadows) return origins;
    for (const Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        const float* at = light->position;
        const uint32_t half = light->isDynamic ? kBuildDynamic : kBuildStatic;
        if (light->castShadows == 0 || (flags & half) == 0) continue;
        if (!std::isfinite(at[0]) || !std::isfinite(at[1]) || !std::isfinite(at[2])) continue;
        bool known = false;
        for (const float* origin : origins) known = known || SamePoint(origin, at);
        if (!known) origins.push_back(at);
    }
    return origins;
}

}  // namespace

ScopedShadowIndex::ScopedShadowIndex(uint32_t flags, const BakeSettings& settings) {
    const std::vector<const float*> origins = ShadowOrigins(flags, settings);
    auto grids = std::make_unique<std::vector<DirectionGrid>>(origins.size());
    const std::vector<FaceReach> faces = origins.empty() ? std::vector<FaceReach>() : FaceReaches();
    RunOnBakeThreads(static_cast<uint32_t>(origins.size()), settings.ThreadCount(),
                     [&](uint32_t i) { (*grids)[i].Build(origins[i], faces); });
    activeGrids = std::move(grids);
}

ScopedShadowIndex::~ScopedShadowIndex() {
    activeGrids.reset();
}

const DirectionGrid* ShadowGridAt(const float origin[3]) {
    if (!activeGrids) return nullptr;
    for (const DirectionGrid& grid : *activeGrids) {
        if (SamePoint(grid.origin(), origin)) return &grid;
    }
    return nullptr;
}

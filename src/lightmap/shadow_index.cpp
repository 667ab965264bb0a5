#include "lightmap/shadow_index.h"

#include <algorithm>
#include <cmath>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap.h"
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

// Grows the box (min x, y, z, max x, y, z) to hold the point.
void Include(float box[6], const float point[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::min(box[axis], point[axis]);
        box[axis + 3] = std::max(box[axis + 3], point[axis]);
    }
}

// Grows the box to hold every covered texel of the lightmaps the light reaches: where the
// builds end its rays.
void IncludeReachedTexels(float box[6], const Light& light) {
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        if (!light.affectsLightmap || light.affectsLightmap[l] == 0) continue;
        const Lightmap& lightmap = lightmaps[l];
        for (uint32_t t = 0; t < lightmap.size * lightmap.size; ++t) {
            const LightmapTexel& texel = lightmap.texels[t];
            if (texel.object) Include(box, texel.position);
        }
    }
}

}  // namespace

ShadowIndex::ShadowIndex(uint32_t flags, const BakeSettings& settings) {
    if (!settings.shadows) return;
    // The positions rays are cast from, each place once, with the box its rays end in.
    struct Origin {
        const float* position;
        float reach[6];
    };
    std::vector<Origin> origins;
    for (const Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        if (!WantsGrid(*light, flags)) continue;
        uint32_t grid = 0;
        while (grid < origins.size() && !SamePoint(origins[grid].position, light->position)) {
            ++grid;
        }
        if (grid == origins.size()) {
            Origin origin = {light->position, {}};
            for (int axis = 0; axis < 3; ++axis) {
                origin.reach[axis] = origin.reach[axis + 3] = light->position[axis];
            }
            origins.push_back(origin);
        }
        IncludeReachedTexels(origins[grid].reach, *light);
        gridOfLight_[light] = grid;
    }
    if (origins.empty()) return;
    const std::vector<FaceReach> reaches = FaceReaches();
    const Level& level = TheLevel();
    faces_.reserve(reaches.size());
    names_.reserve(reaches.size());
    for (const FaceReach& reach : reaches) {
        faces_.push_back(PrepareFace(level.objects[1][reach.object].meshes[0], reach.face));
        names_.push_back({reach.object, reach.face});
    }
    grids_.resize(origins.size());
    RunOnBakeThreads(static_cast<uint32_t>(origins.size()), settings.ThreadCount(),
                     [&](uint32_t i) { grids_[i].Build(origins[i].position, reaches,
                                                       origins[i].reach); });
}

const DirectionGrid* ShadowIndex::GridFor(const Light& light) const {
    const auto found = gridOfLight_.find(&light);
    return found == gridOfLight_.end() ? nullptr : &grids_[found->second];
}

size_t ShadowIndex::MemoryBytes() const {
    size_t bytes = faces_.capacity() * sizeof(PreparedFace) + names_.capacity() * sizeof(FaceName);
    for (const DirectionGrid& grid : grids_) bytes += grid.MemoryBytes();
    return bytes;
}

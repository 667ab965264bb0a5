#include "lightmap/shadow_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "lightmap/bake_threads.h"
#include "lightmap/lightmap.h"

namespace {

// Compares exactly, without tolerance: a lookup must pass the same coordinates the grid was built
// from.
bool SamePoint(const float a[3], const float b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Whether rays from the light are cast in this build and can use a grid. A position that is
// not a plain number is left to the plain search.
bool WantsGrid(const Light& light, uint32_t flags) {
    const float* at = light.position;
    const uint32_t half = light.isDynamic ? kBuildDynamic : kBuildStatic;
    if (light.castShadows == 0 || (flags & half) == 0) return false;
    // A sun shines from no point: its segments take the plain search.
    if (light.sun.on) return false;
    return std::isfinite(at[0]) && std::isfinite(at[1]) && std::isfinite(at[2]);
}

// Grows the box (min x, y, z, max x, y, z) to hold the point.
void Include(float box[6], const float point[3]) {
    for (int axis = 0; axis < 3; ++axis) {
        box[axis] = std::min(box[axis], point[axis]);
        box[axis + 3] = std::max(box[axis + 3], point[axis]);
    }
}

// The box of every covered texel of the lightmap; an axis without any is empty (min above
// max). A box grown by the boxes of some lightmaps holds the same as one grown by their texels.
std::array<float, 6> CoveredTexelBox(const Lightmap& lightmap) {
    const float inf = std::numeric_limits<float>::infinity();
    std::array<float, 6> box = {inf, inf, inf, -inf, -inf, -inf};
    for (uint32_t t = 0; t < lightmap.size * lightmap.size; ++t) {
        const LightmapTexel& texel = lightmap.texels[t];
        if (texel.object) Include(box.data(), texel.position);
    }
    return box;
}

// Grows the box to hold every covered texel of the lightmaps the light reaches, given each
// lightmap's box: where the builds end its rays.
void IncludeReachedTexels(float box[6], const Light& light,
                          const std::vector<std::array<float, 6>>& coveredBoxes) {
    for (uint32_t l = 0; l < coveredBoxes.size(); ++l) {
        if (!light.affectsLightmap || light.affectsLightmap[l] == 0) continue;
        const std::array<float, 6>& covered = coveredBoxes[l];
        // An axis no texel gave a plain number stays empty and adds nothing.
        for (int axis = 0; axis < 3; ++axis) {
            if (!(covered[axis] <= covered[axis + 3])) continue;
            box[axis] = std::min(box[axis], covered[axis]);
            box[axis + 3] = std::max(box[axis + 3], covered[axis + 3]);
        }
    }
}

}  // namespace

ShadowIndex::ShadowIndex(const BakeScene& scene, uint32_t flags, const BakeSettings& settings) {
    if (!settings.shadows) return;
    // The positions rays are cast from, each place once, with the lights there.
    struct Origin {
        const float* position;
        std::vector<const Light*> lights;
    };
    std::vector<Origin> origins;
    std::vector<LightGrid> lightGrids;
    for (const Light* light = scene.lights; light; light = light->next) {
        if (!WantsGrid(*light, flags)) continue;
        uint32_t grid = 0;
        while (grid < origins.size() && !SamePoint(origins[grid].position, light->position)) {
            ++grid;
        }
        if (grid == origins.size()) origins.push_back({light->position, {}});
        origins[grid].lights.push_back(light);
        lightGrids.push_back({light, grid});
    }
    if (origins.empty()) return;
    size_t slots = 2;
    while (slots < 2 * lightGrids.size()) slots *= 2;
    gridOfLight_.assign(slots, {nullptr, 0});
    slotMask_ = slots - 1;
    for (const LightGrid& entry : lightGrids) AddLight(entry.light, entry.grid);
    const Level& level = scene.level;
    const std::vector<FaceReach> reaches = FaceReaches(level);
    faces_.resize(reaches.size());
    names_.resize(reaches.size());
    constexpr uint32_t kFacesPerTask = 4096;
    const uint32_t faceTasks = static_cast<uint32_t>((reaches.size() + kFacesPerTask - 1) / kFacesPerTask);
    RunOnBakeThreads(faceTasks, settings.ThreadCount(), [&](uint32_t task) {
        const size_t end = std::min(reaches.size(), size_t{task + 1} * kFacesPerTask);
        for (size_t i = size_t{task} * kFacesPerTask; i < end; ++i) {
            const FaceReach& reach = reaches[i];
            faces_[i] = PrepareFace(level.objects[1][reach.object].meshes[0], reach.face);
            names_[i] = {reach.object, reach.face};
        }
    });
    const LightmapTables& layout = scene.layout;
    std::vector<std::array<float, 6>> coveredBoxes(layout.lightmapCount);
    RunOnBakeThreads(layout.lightmapCount, settings.ThreadCount(),
                     [&](uint32_t l) { coveredBoxes[l] = CoveredTexelBox(layout.lightmaps[l]); });
    grids_.resize(origins.size());
    RunOnBakeThreads(static_cast<uint32_t>(origins.size()), settings.ThreadCount(),
                     [&](uint32_t i) {
                         // Where the rays from here end: the origin and the texels its lights
                         // reach.
                         float reach[6];
                         for (int axis = 0; axis < 3; ++axis) {
                             reach[axis] = reach[axis + 3] = origins[i].position[axis];
                         }
                         for (const Light* light : origins[i].lights) {
                             IncludeReachedTexels(reach, *light, coveredBoxes);
                         }
                         grids_[i].Build(level, origins[i].position, reaches, reach,
                                         settings.quality.ShadowSides());
                     });
}

void ShadowIndex::AddLight(const Light* light, uint32_t grid) {
    size_t slot = SlotOf(light);
    while (gridOfLight_[slot].light) slot = (slot + 1) & slotMask_;
    gridOfLight_[slot] = {light, grid};
}

size_t ShadowIndex::MemoryBytes() const {
    size_t bytes = faces_.capacity() * sizeof(PreparedFace) + names_.capacity() * sizeof(FaceName);
    for (const DirectionGrid& grid : grids_) bytes += grid.MemoryBytes();
    return bytes;
}

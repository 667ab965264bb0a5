/*
 * Builds the texel grids of a level's lightmaps: textures used by lit objects are gathered into a
 * table, the table is cut to length, and each texel is tied to the object, face and position under
 * its centre. Gathering is sequential, because lightmap numbers follow the order in which objects
 * are met, and the first unusable texture refuses the whole level. Layout runs on several threads
 * once the table no longer moves, each task filling one Lightmap from the shared level. A null
 * object marks a texel that no face covers.
 */
#include "lightmap/lightmap_layout.h"

#include <new>

#include "base/log.h"
#include "lightmap/bake_threads.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_user.h"
#include "lightmap/texel_cover.h"
#include "lightmap/texel_face.h"
#include "lightmap/texel_sources.h"

namespace {

// A lock that fails this often in a row will never succeed.
constexpr uint32_t kLockTries = 1000;

// Appends the lightmap of a texture not seen before. The grid must match the surface the
// calculations write into, so a missing or non-square surface refuses the level.
int AddLightmap(const Level& level, std::span<const platform::SurfaceRef> textureSurfaces,
                uint32_t textureIndex, LightmapTables& tables) {
    // A reference into the tables: the new slot counts only once this is incremented at the end,
    // so an early return leaves the count as it was.
    uint32_t& lightmapCount = tables.lightmapCount;
    Lightmap& lightmap = tables.lightmaps[lightmapCount];
    const char* name = level.textureNames[textureIndex].text;
    LogMessage("Lightmap %u: %s\n", lightmapCount, name);
    platform::Surface* surface =
        textureIndex < textureSurfaces.size() ? textureSurfaces[textureIndex].get() : nullptr;
    if (!surface) {
        LogMessage("Lightmap texture %s has no surface\n", name);
        return 0;
    }
    if (surface->width() != surface->height()) {
        LogMessage("Lightmap texture %s is %u x %u; lightmaps must be square\n", name,
                   surface->width(), surface->height());
        return 0;
    }
    // A failed lock has already been logged there, so 0 needs no further message.
    const uint32_t size = GetLightmapSize(*surface);
    if (size == 0) return 0;
    LogMessage("Dim = %u x %u\n", size, size);
    lightmap.textureIndex = textureIndex;
    lightmap.name = name;
    lightmap.size = size;
    // The trailing () value-initialises the texels, so object starts null, which layout reads as
    // uncovered. The product is taken in size_t because a side of 65536 squared would wrap to 0 in
    // 32 bits.
    lightmap.texels.reset(new (std::nothrow) LightmapTexel[static_cast<size_t>(size) * size]());
    if (!lightmap.texels) {
        LogMessage("Failed allocating %u x %u texels for %s\n", size, size, name);
        return 0;
    }
    tables.lightmapOfTexture[textureIndex] = lightmapCount;
    ++lightmapCount;
    return 1;
}

// Objects using textures 5, 2 and 5 give lightmap 0 for texture 5 and lightmap 1 for texture 2;
// the third finds its texture known. Adding each texture once is what keeps the count within the
// textureCount slots allocated by the caller.
int CollectLightmaps(const Level& level, std::span<const platform::SurfaceRef> textureSurfaces,
                     LightmapTables& tables) {
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const LevelObject& object = level.objects[1][o];
        if (!KindHasLightmap(object.kind)) continue;
        bool known = false;
        for (uint32_t i = 0; i < tables.lightmapCount && !known; ++i) {
            known = tables.lightmaps[i].textureIndex == object.lightmapIndex;
        }
        if (!known && !AddLightmap(level, textureSurfaces, object.lightmapIndex, tables)) return 0;
    }
    return 1;
}

// Moves the entries into an array of exactly lightmapCount; the texel grids change owner but stay
// where they are. Pointers to Lightmap entries taken before this would dangle, so it runs before
// layout.
void ShrinkLightmaps(LightmapTables& tables) {
    auto shrunk = std::make_unique<Lightmap[]>(tables.lightmapCount);
    for (uint32_t i = 0; i < tables.lightmapCount; ++i) shrunk[i] = std::move(tables.lightmaps[i]);
    tables.lightmaps = std::move(shrunk);
}

// The first position sets both ends; starting from zeros instead would pull the origin into the
// box. After that min never exceeds max, so a value can pass only one end and else-if is enough.
void ExtendBounds(Lightmap& lightmap, const float position[3], bool first) {
    for (int axis = 0; axis < 3; ++axis) {
        const float value = position[axis];
        if (first) {
            lightmap.boundsMin[axis] = value;
            lightmap.boundsMax[axis] = value;
        } else if (lightmap.boundsMin[axis] > value) {
            lightmap.boundsMin[axis] = value;
        } else if (lightmap.boundsMax[axis] < value) {
            lightmap.boundsMax[axis] = value;
        }
    }
}

// The first object of the array, and within it the first face, that holds the texel
// centre wins it.
void CoverTexel(Level& level, LightmapTexel& texel, uint32_t textureIndex,
                const LightmapUV& centre) {
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        LevelObject& object = level.objects[1][o];
        if (!UsesLightmap(object, textureIndex)) continue;
        // Position and face are filled in through the output arguments; object and plane are set
        // only on a hit.
        if (FindTexelFace(centre, object, texel.position, texel.face)) {
            texel.object = &object;
            texel.plane = &object.meshes[0].facePlanes[texel.face];
            return;
        }
    }
}

void CoverTexelsOneByOne(Level& level, Lightmap& lightmap) {
    const uint32_t size = lightmap.size;
    const float step = static_cast<float>(1.0 / size);
    for (uint32_t j = 0; j < size; ++j) {
        for (uint32_t k = 0; k < size; ++k) {
            // Centres lie half a step inside the grid: with size 4 the step is 0.25, so k = 0
            // gives 0.125 and k = 3 gives 0.875.
            const LightmapUV centre = {static_cast<float>((k + 0.5) * step),
                                       static_cast<float>((j + 0.5) * step)};
            CoverTexel(level, lightmap.texels[static_cast<size_t>(j) * size + k],
                       lightmap.textureIndex, centre);
        }
    }
}

void LayOutTexels(Level& level, Lightmap& lightmap, bool reference) {
    if (reference) {
        CoverTexelsOneByOne(level, lightmap);
    } else {
        CoverTexelsFaceByFace(level, lightmap);
    }
    const size_t count = static_cast<size_t>(lightmap.size) * lightmap.size;
    // Tells ExtendBounds which covered texel is the first; if none is covered, the bounds are left
    // untouched.
    bool anyCovered = false;
    for (size_t i = 0; i < count; ++i) {
        const LightmapTexel& texel = lightmap.texels[i];
        if (!texel.object) continue;
        ExtendBounds(lightmap, texel.position, !anyCovered);
        anyCovered = true;
    }
    FindTexelSources(lightmap.texels.get(), lightmap.size);
}

}  // namespace

// Locks the surface only to read its width and unlocks it at once. Retries follow each other
// without a pause.
uint32_t GetLightmapSize(platform::Surface& surface) {
    platform::LockedSurface locked;
    for (uint32_t attempt = 0; attempt < kLockTries; ++attempt) {
        if (surface.Lock(locked)) {
            surface.Unlock();
            return locked.dwWidth;
        }
    }
    LogMessage("Failed locking surface\n");
    return 0;
}

int BuildLightmapInfo(Level& level, std::span<const platform::SurfaceRef> textureSurfaces,
                      const BakeSettings& settings, LightmapTables& tables) {
    LogMessage("Build LM info\n\n");
    // Drops the tables of an earlier build, so the count starts from 0 again.
    ReleaseLightmapInfo(tables);
    tables.lightmaps = std::make_unique<Lightmap[]>(level.textureCount);
    // Entries start at 0, which is also the number of the first lightmap, so a 0 here does not by
    // itself show that a texture is a lightmap.
    tables.lightmapOfTexture = std::make_unique<uint32_t[]>(level.textureCount);
    if (!CollectLightmaps(level, textureSurfaces, tables)) {
        ReleaseLightmapInfo(tables);
        return 0;
    }
    ShrinkLightmaps(tables);
    const uint32_t lightmapCount = tables.lightmapCount;
    LogMessage("Totally %u lightmaps\n\n", lightmapCount);
    tables.lightmapDirty = std::make_unique<uint32_t[]>(lightmapCount);
    for (uint32_t i = 0; i < lightmapCount; ++i) tables.lightmapDirty[i] = 1;
    // Each grid depends on the level alone, so the grids are laid out side by side.
    RunOnBakeThreads(lightmapCount, settings.ThreadCount(), [&](uint32_t i) {
        LayOutTexels(level, tables.lightmaps[i], settings.reference);
    });
    LogMessage("\n");
    return 1;
}

void ReleaseLightmapInfo(LightmapTables& tables) {
    tables = {};
}

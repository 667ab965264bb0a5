/*
 * Works out which lightmaps a light reaches and gives a dynamic light the surfaces and object list
 * it needs. BuildLightTargets asks LightReachesLightmap about each lightmap and keeps the answers
 * in affectsLightmap. From these a static light only sets dirty marks, while a dynamic one numbers
 * its slots, counts its objects, allocates arrays of those sizes and has BuildDynamicLightmaps
 * fill them. A surface that cannot be made stays null in dlmSurfaces, which is what
 * LightTargetsUsable looks for.
 */
#include "lightmap/light_targets.h"

#include "base/log.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_user.h"
#include "lightmap/sun_light.h"
#include "lights/light_sun_tag.h"

namespace {

// Must use the same test over the same objects as the fill in BuildDynamicLightmaps: this count
// sizes targetObjects, so a looser test there would write past its end.
uint32_t CountLightmapUsers(const Level& level, uint32_t textureIndex) {
    uint32_t count = 0;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        if (UsesLightmap(level.objects[1][o], textureIndex)) ++count;
    }
    return count;
}

void MarkReachedLightmapsDirty(const Light& light, LightmapTables& tables) {
    for (uint32_t i = 0; i < tables.lightmapCount; ++i) {
        if (light.affectsLightmap[i] == 1) tables.lightmapDirty[i] = 1;
    }
}

// Makes the surface of every slot and lists the objects drawn with it, slot by slot.
int BuildDynamicLightmaps(Light& light, const Level& level, const LightmapTables& tables,
                          std::span<const platform::SurfaceRef> textureSurfaces) {
    for (uint32_t s = 0; s < light.dlmCount; ++s) {
        // Inverts dlmSlotOfLightmap. The search needs no bound because every slot below dlmCount
        // was given to exactly one lightmap: with four lightmaps holding {4, 0, 4, 1}, slot 1 is
        // found at i = 3.
        uint32_t i = 0;
        while (light.dlmSlotOfLightmap[i] != s) ++i;
        light.dlmLightmapIndex[s] = i;
        const Lightmap& lightmap = tables.lightmaps[i];
        LogMessage("Building from %s\n", lightmap.name);
        platform::Surface* source = lightmap.textureIndex < textureSurfaces.size()
                                        ? textureSurfaces[lightmap.textureIndex].get()
                                        : nullptr;
        light.dlmSurfaces[s] = BuildSurfFromSurf(source);
        if (!light.dlmSurfaces[s]) {
            LogMessage("not possible to buildfini\n");
            return 0;
        }
        for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
            if (UsesLightmap(level.objects[1][o], lightmap.textureIndex)) {
                // An object that uses the lightmaps of two slots is listed once for each, as it
                // was counted.
                light.targetObjects[light.targetObjectCount++] = o;
            }
        }
    }
    return 1;
}

}  // namespace

int LightReachesLightmap(const Lightmap& lightmap, const Light& light) {
    LogMessage("chk1\n");
    const size_t texelCount = static_cast<size_t>(lightmap.size) * lightmap.size;
    // Nothing here is rounded to single precision: the sums are compared in double.
    double sun[3] = {0, 0, 0};
    if (light.sun.on) SunDirection(light.sun, sun);
    for (size_t t = 0; t < texelCount; ++t) {
        const LightmapTexel& texel = lightmap.texels[t];
        if (!texel.object) continue;
        const double dx = static_cast<double>(texel.position[0]) - light.position[0];
        const double dy = static_cast<double>(texel.position[1]) - light.position[1];
        const double dz = static_cast<double>(texel.position[2]) - light.position[2];
        const float* n = texel.plane->normal;
        // A sun has no range: it reaches every texel facing it.
        if (light.sun.on) {
            if (sun[2] * n[2] + sun[1] * n[1] + sun[0] * n[0] < 0.0) return 1;
            continue;
        }
        // The difference runs from light to texel, so a negative dot product means the light is in
        // front. With the light 5 above a texel whose normal is (0, 0, 1), dz is -5 and the dot
        // product -5; it is reached if rangeSquared is at least 25.
        if (dz * dz + dy * dy + dx * dx <= light.rangeSquared &&
            dz * n[2] + dy * n[1] + dx * n[0] < 0.0) {
            return 1;
        }
    }
    LogMessage("chk2\n");
    return 0;
}

int BuildLightTargets(Light& light, const Level& level, LightmapTables& tables,
                      std::span<const platform::SurfaceRef> textureSurfaces) {
    LogMessage("BuildLightTargets\n");
    const uint32_t lightmapCount = tables.lightmapCount;
    if (light.sun.on) light.sun.reach = SunReach(level);
    if (!light.isDynamic) {
        // Runs while affectsLightmap still holds the previous build's answers, so lightmaps the
        // light no longer reaches are calculated again without it.
        MarkReachedLightmapsDirty(light, tables);
    } else {
        ReleaseLightTargets(light);
        light.targetObjectCount = 0;
        light.dlmCount = 0;
        // lightmapCount stands for "no slot": at most lightmapCount slots are handed out, so no
        // real slot number equals it.
        for (uint32_t i = 0; i < lightmapCount; ++i) light.dlmSlotOfLightmap[i] = lightmapCount;
    }
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        if (!LightReachesLightmap(tables.lightmaps[i], light)) {
            light.affectsLightmap[i] = 0;
            continue;
        }
        LogMessage("%s affected\n", tables.lightmaps[i].name);
        light.affectsLightmap[i] = 1;
        if (light.isDynamic) {
            light.dlmSlotOfLightmap[i] = light.dlmCount++;
            light.targetObjectCount += CountLightmapUsers(level, tables.lightmaps[i].textureIndex);
        }
    }
    if (!light.isDynamic) {
        MarkReachedLightmapsDirty(light, tables);
        return 1;
    }
    light.dlmDirty = 1;
    // The entries start out null, so slots not yet built when a failure ends the work count as
    // unusable.
    light.dlmSurfaces = std::make_unique<platform::SurfaceRef[]>(light.dlmCount);
    light.dlmLightmapIndex = std::make_unique<uint32_t[]>(light.dlmCount);
    light.targetObjects = std::make_unique<uint32_t[]>(light.targetObjectCount);
    LogMessage("Dynamic light: numLM = %u, numObj = %u\n", light.dlmCount, light.targetObjectCount);
    // From here the count serves as the write position in targetObjects and climbs back to the
    // same total.
    light.targetObjectCount = 0;
    if (!BuildDynamicLightmaps(light, level, tables, textureSurfaces)) return 0;
    light.pulseIntensity = 1.0f;
    light.pulseStep = 0.05f;
    return 1;
}

platform::SurfaceRef BuildSurfFromSurf(platform::Surface* surface) {
    LogMessage("BuildSurfFromSurf\n\n");
    platform::LockedSurface locked;
    if (!surface || !surface->Lock(locked)) {
        LogMessage("Failed locking surface\n");
        LogMessage("\n");
        return nullptr;
    }
    LogMessage("Creating dlm of size %u x %u\n", locked.dwWidth, locked.dwHeight);
    const uint32_t side = locked.dwWidth;
    surface->Unlock();
    platform::SurfaceRef made = platform::Surface::Create(side, side, surface->format());
    if (!made) {
        LogMessage("Failed creating surface\n");
        LogMessage("\n");
        return nullptr;
    }
    LogMessage("fini\n");
    LogMessage("\n");
    return made;
}

void ReleaseLightTargets(Light& light) {
    light.dlmSurfaces.reset();
    light.dlmLightmapIndex.reset();
    light.targetObjects.reset();
}

int LightTargetsUsable(const Light& light) {
    if (!light.isDynamic) return 1;
    // A light that reaches no lightmap has no slots and passes, even with dlmSurfaces released.
    for (uint32_t s = 0; s < light.dlmCount; ++s) {
        if (!light.dlmSurfaces || !light.dlmSurfaces[s]) return 0;
    }
    return 1;
}

/*
 * Runs the lightmap bake for the loaded level and carries its results into surfaces and files. A
 * build gathers the dirty targets, locks their surfaces, hands the ready ones to Bake in one call,
 * then finishes the targets in the same order. Targets that could not be locked stay in the lists
 * but are missing from the bake's output, so results are matched to targets again through Next. A
 * dirty mark is cleared only when its finishing step reports success.
 */
#include "world/level_build.h"

#include <vector>

#include "base/log.h"
#include "level/textures.h"
#include "lightmap/light_targets.h"
#include "lightmap/quality_bake.h"
#include "lightmap/surface_pixels.h"
#include "lights/light_list.h"
#include "platform/clock.h"
#include "world/level_lightmaps.h"

namespace {

// A surface locked before the bake for what it makes, or why it is not.
struct LockedTarget {
    platform::Surface* surface;
    platform::LockedSurface description;
    SurfaceReadiness readiness;
};

// Keeps the outcome instead of logging it, because the log lines belong to the finishing step
// after the bake. The surface may be null, as LockStaticTarget passes it when the texture has
// none.
LockedTarget Lock(platform::Surface* surface, uint32_t size) {
    LockedTarget target = {surface, {}, SurfaceReadiness::NotLocked};
    target.readiness = LockForGrid(surface, size, target.description);
    return target;
}

// Logs the target as its calculation always has: the fault, or the lock's figures. True when
// it is ready.
bool LogTarget(const LockedTarget& target, uint32_t size) {
    if (target.readiness != SurfaceReadiness::Locked) {
        LogSurfaceFault(target.readiness, target.description, size);
        return false;
    }
    LogMessage("dim = %u %u, pitch = %u\n", target.description.dwWidth, target.description.dwHeight,
               static_cast<uint32_t>(target.description.lPitch));
    return true;
}

// Does nothing for a target that is not Locked, so a caller may pass a mixed set, as
// FinishDynamicTarget does.
void Unlock(const LockedTarget& target) {
    if (target.readiness == SurfaceReadiness::Locked) target.surface->Unlock();
}

struct StaticTarget {
    uint32_t lightmapIndex;
    LockedTarget locked;
};

StaticTarget LockStaticTarget(uint32_t lightmapIndex) {
    const Lightmap& lightmap = lightmaps[lightmapIndex];
    // A texture index past the loaded surfaces gives null rather than a read outside the vector;
    // the target is then reported as a fault when it is finished.
    platform::Surface* surface = lightmap.textureIndex < textureSurfaces.size()
                                     ? textureSurfaces[lightmap.textureIndex].get()
                                     : nullptr;
    return {lightmapIndex, Lock(surface, lightmap.size)};
}

// Puts what the bake made of the target (null: nothing, memory was short) into its surface and
// file; 1 when it was calculated.
int FinishStaticTarget(const StaticTarget& target, const StaticLightmapColours* made) {
    LogMessage("Calculate LM\n\n");
    const Lightmap& lightmap = lightmaps[target.lightmapIndex];
    // A target that is not ready holds no lock to give back, so this return needs no Unlock; the
    // one for a null `made` does.
    if (!LogTarget(target.locked, lightmap.size)) return 0;
    if (!made) {
        Unlock(target.locked);
        return 0;
    }
    // The surface's pixels can be written only while it is locked. The file is made from the
    // unblurred colours in memory, so the lock is given back first.
    WriteSurfacePixels(made->blurred.data(), target.locked.description);
    Unlock(target.locked);
    WriteLightmapBmp(made->lit.data(), lightmap.size, lightmap.name);
    return 1;
}

// The two vectors run in parallel: locked[i] belongs to slot slotNumbers[i]. With three slots of
// which slot 1 has no surface, slotNumbers is {0, 2} and locked has two entries.
struct DynamicTarget {
    const Light* light;
    std::vector<uint32_t> slotNumbers;  // those with a surface
    std::vector<LockedTarget> locked;
};

DynamicTarget LockDynamicTarget(const Light& light) {
    DynamicTarget target = {&light, {}, {}};
    for (uint32_t s = 0; s < light.dlmCount; ++s) {
        platform::Surface* surface = light.dlmSurfaces ? light.dlmSurfaces[s].get() : nullptr;
        if (!surface) continue;
        target.slotNumbers.push_back(s);
        target.locked.push_back(Lock(surface, lightmaps[light.dlmLightmapIndex[s]].size));
    }
    return target;
}

// The job of a target: its slots whose surfaces are ready.
DynamicLightJob JobOf(const DynamicTarget& target) {
    DynamicLightJob job = {target.light, {}};
    for (size_t i = 0; i < target.slotNumbers.size(); ++i) {
        if (target.locked[i].readiness == SurfaceReadiness::Locked) {
            job.slotNumbers.push_back(target.slotNumbers[i]);
        }
    }
    return job;
}

// Walks all slots with a surface, while `done` counts only those the bake was given by JobOf. For
// slots {0, 2, 3} where slot 2 is not ready, the job was {0, 3}: colours[0] goes to slot 0, slot 2
// is skipped without moving `done`, and colours[1] goes to slot 3. One slot that is not ready
// makes the result 0, although the others are still written.
int FinishDynamicTarget(const DynamicTarget& target, const DynamicLightColours* made) {
    LogMessage("Calculate DLM\n\n");
    const Light& light = *target.light;
    int result = made ? 1 : 0;
    size_t done = 0;  // the next of the bake's slots
    for (size_t i = 0; i < target.slotNumbers.size(); ++i) {
        const uint32_t size = lightmaps[light.dlmLightmapIndex[target.slotNumbers[i]]].size;
        if (!LogTarget(target.locked[i], size)) {
            result = 0;
            continue;
        }
        if (made) WriteSurfacePixels(made->colours[done++].data(), target.locked[i].description);
    }
    for (const LockedTarget& locked : target.locked) Unlock(locked);
    return result;
}

// A light without usable targets is left out here, before locking, so it counts neither as a step
// for the observer nor in its total.
bool DynamicLightDue(const Light& light) {
    return light.isDynamic != 0 && light.dlmDirty != 0 && LightTargetsUsable(light);
}

// Announces a static half beyond direct light and reads the base textures' colours its
// bounces reflect, as the build always has before it locks the lightmaps' own surfaces.
BaseTextureColours PrepareQualityBake(const BakeSettings& settings, bool anyStatic) {
    if (!anyStatic || settings.quality.IsDirectOnly()) return {};
    LogQualityBake(settings.quality);
    // Only bounces reflect the base textures, so without them the bake is announced but no colours
    // are read.
    if (settings.quality.bounces == 0) return {};
    return ReadBaseTextures(levelLightmaps.tables, textureSurfaces);
}

// Bakes the targets whose surfaces are ready with the level's shadow cache and counters.
BakeOutput Bake(uint32_t flags, const BakeSettings& settings, const BaseTextureColours& base,
                const std::vector<StaticTarget>& statics,
                const std::vector<DynamicTarget>& dynamics) {
    // The scene is given the address of `base`, which therefore has to outlive the BakeLightmaps
    // call; the caller owns it.
    BakeInputs inputs = {LoadedLevelScene(&base), settings, flags, {}, {}};
    for (const StaticTarget& target : statics) {
        // Skipped targets make the output shorter than `statics`, so a position in one is not a
        // position in the other.
        if (target.locked.readiness == SurfaceReadiness::Locked) {
            inputs.staticLightmaps.push_back(target.lightmapIndex);
        }
    }
    // Unlike the static targets, each light gets a job, even one whose slots all failed to lock
    // and whose job is then empty.
    for (const DynamicTarget& target : dynamics) inputs.dynamicLights.push_back(JobOf(target));
    return BakeLightmaps(inputs, levelLightmaps.shadows);
}

// What the bake made of each target, in order: the bake keeps the order of its inputs.
template <typename Made, typename Matches>
const Made* Next(const std::vector<Made>& made, size_t& next, Matches matches) {
    // `next` moves only on a match, so the targets must be asked for in the order they were baked.
    // With targets 3, 5, 8 and 5 not locked, `made` holds 3 and 8: asking for 5 sees 8, returns
    // null and stays there, and asking for 8 then finds it.
    if (next < made.size() && matches(made[next])) return &made[next++];
    return nullptr;
}

}  // namespace

void BuildLightmaps(uint32_t flags, const BuildObserver& observer) {
    BuildLightmaps(flags, EditorBakeSettings(), observer);
}

void BuildLightmaps(uint32_t flags, const BakeSettings& settings, const BuildObserver& observer) {
    const uint32_t t0 = platform::MillisecondClock();
    // A level without them logs as it always has.
    if (settings.quality.twoSidedShadows) {
        LogMessage("Two-sided shadows: faces block shadow rays from behind as well\n");
    }
    std::vector<uint32_t> dirty;
    // The flag is part of the loop's condition: without it `dirty` stays empty, and no static
    // target is locked or baked.
    for (uint32_t i = 0; (flags & kBuildStatic) && i < lightmapCount; ++i) {
        if (lightmapDirty[i] != 0) dirty.push_back(i);
    }
    // Read before the lightmaps' own surfaces are locked.
    const BaseTextureColours base = PrepareQualityBake(settings, !dirty.empty());
    std::vector<StaticTarget> statics;
    for (uint32_t i : dirty) statics.push_back(LockStaticTarget(i));
    std::vector<DynamicTarget> dynamics;
    std::vector<Light*> dueLights;
    std::vector<uint32_t> positions;  // of the due lights in the list
    if (flags & kBuildDynamic) {
        uint32_t position = 0;
        // The list starts with a head node that is no light of the level, so the walk begins after
        // it. The position advances for lights that are not due as well: if the first and third of
        // three are due, `positions` is {0, 2}.
        for (Light* light = LightList ? LightList->next : nullptr; light;
             light = light->next, ++position) {
            if (!DynamicLightDue(*light)) continue;
            dynamics.push_back(LockDynamicTarget(*light));
            dueLights.push_back(light);
            positions.push_back(position);
        }
    }
    // Covers reading the base textures and locking both kinds of target; it is added to the static
    // figure alone.
    const uint32_t locking = platform::MillisecondClock() - t0;
    const BakeOutput output = Bake(flags, settings, base, statics, dynamics);
    if (flags & kBuildStatic) {
        const uint32_t t1 = platform::MillisecondClock();
        size_t next = 0;
        for (uint32_t done = 0; done < statics.size(); ++done) {
            const uint32_t i = statics[done].lightmapIndex;
            const StaticLightmapColours* made =
                Next(output.lightmaps, next,
                     [&](const StaticLightmapColours& m) { return m.lightmapIndex == i; });
            if (FinishStaticTarget(statics[done], made)) lightmapDirty[i] = 0;
            // Called for a failed target as well, so the step number still reaches the total.
            if (observer) observer({false, i, done + 1, static_cast<uint32_t>(statics.size())});
        }
        // The bake's own static time sits between two measured stretches: 40 ms of locking, 900 ms
        // of baking and 60 ms of finishing are logged as 1000 ms.
        LogMessage("lm calc: %u ms\n\n", locking + output.statistics.staticMilliseconds +
                                             (platform::MillisecondClock() - t1));
    }
    if (flags & kBuildDynamic) {
        const uint32_t t2 = platform::MillisecondClock();
        size_t next = 0;
        for (uint32_t done = 0; done < dynamics.size(); ++done) {
            Light* light = dueLights[done];
            const DynamicLightColours* made =
                Next(output.dynamicLights, next,
                     [&](const DynamicLightColours& m) { return m.light == light; });
            // The bake's result is matched by the light's address, so the lights must stay
            // allocated from gathering to here.
            if (FinishDynamicTarget(dynamics[done], made)) light->dlmDirty = 0;
            if (observer) {
                observer({true, positions[done], done + 1, static_cast<uint32_t>(dynamics.size())});
            }
        }
        LogMessage("dlm calc: %u ms\n\n",
                   output.statistics.dynamicMilliseconds + (platform::MillisecondClock() - t2));
    }
    LogMessage("\n");
}

int CalculateLightmap(uint32_t lightmapIndex) {
    // With a single target the output holds one result or none, so it needs no matching; none
    // becomes null, which FinishStaticTarget turns into 0.
    const std::vector<StaticTarget> statics = {LockStaticTarget(lightmapIndex)};
    const BakeOutput output = Bake(kBuildStatic, EditorBakeSettings(), {}, statics, {});
    return FinishStaticTarget(statics[0],
                              output.lightmaps.empty() ? nullptr : &output.lightmaps[0]);
}

int CalculateDynamicLightmap(const Light& light) {
    // The light is taken whether it is due or not: DynamicLightDue is not asked, so the caller
    // must pass a light whose dlmLightmapIndex covers its slots.
    const std::vector<DynamicTarget> dynamics = {LockDynamicTarget(light)};
    const BakeOutput output = Bake(kBuildDynamic, EditorBakeSettings(), {}, {}, dynamics);
    return FinishDynamicTarget(dynamics[0],
                               output.dynamicLights.empty() ? nullptr : &output.dynamicLights[0]);
}

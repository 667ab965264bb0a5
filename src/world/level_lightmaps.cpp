/*
 * Binds the lightmap functions, which take their data as arguments, to the one loaded level. Most
 * functions here pass TheLevel() and the parts of levelLightmaps on to an overload with more
 * parameters. The rest move switches and sky colours between that shared state and the settings of
 * a bake.
 */
#include "world/level_lightmaps.h"

#include "level/level.h"
#include "level/textures.h"
#include "lightmap/light_targets.h"
#include "lightmap/lightmap_file.h"
#include "lightmap/lightmap_layout.h"
#include "lights/light_list.h"

// The header's short names, such as lightmaps and shadowCache, are references into this object.
LevelLightmaps levelLightmaps;

BakeScene LoadedLevelScene(const BaseTextureColours* baseTextures) {
    return {TheLevel(), levelLightmaps.tables, baseTextures, LightList ? LightList->next : nullptr,
            ambientColor};
}

BakeSettings EditorBakeSettings() {
    // Options not set below keep their defaults, so a bounce count in the level's file does not
    // reach these builds.
    BakeSettings settings;
    settings.shadows = shadowsOff == 0;
    settings.dlmBlur = dlmBlur != 0;
    settings.dlmFill = dlmFill != 0;
    settings.quality.twoSidedShadows = levelLightmaps.twoSidedShadows;
    settings.quality.skyZenith = levelLightmaps.skyZenith;
    settings.quality.skyHorizon = levelLightmaps.skyHorizon;
    return settings;
}

void FollowLevelBakeSettings(const BakeQuality& quality) {
    levelLightmaps.twoSidedShadows = quality.twoSidedShadows;
    levelLightmaps.skyZenith = quality.skyZenith;
    levelLightmaps.skyHorizon = quality.skyHorizon;
}

void ForgetShadowCache() {
    // Only the cache is emptied; the hit and miss counters run on.
    shadowCache = {};
}

int BuildLightmapInfo() {
    return BuildLightmapInfo(BakeSettings{});
}

int BuildLightmapInfo(const BakeSettings& settings) {
    return BuildLightmapInfo(TheLevel(), textureSurfaces, settings, levelLightmaps.tables);
}

void ReleaseLightmapInfo() {
    ReleaseLightmapInfo(levelLightmaps.tables);
}

int BuildLightTargets(Light& light) {
    return BuildLightTargets(light, TheLevel(), levelLightmaps.tables, textureSurfaces);
}

int WriteLightmapBmp(const uint8_t* buffer, uint32_t size, const char* name) {
    const int result = WriteLightmapBmpFile(buffer, size, name, TheLevel(), levelLightmaps.tables);
    // The conditional picks which of the two counters is incremented.
    ++(result ? lightmapFilesWritten : lightmapFilesFailed);
    return result;
}

int IsOccluded(const float from[3], const float to[3]) {
    return IsOccluded(TheLevel(), from, to, levelLightmaps.shadows);
}

int IsOccluded(const Light& light, const float to[3], ShadowState& state) {
    return IsOccluded(TheLevel(), light, to, state);
}

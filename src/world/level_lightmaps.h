#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "lightmap/bake_inputs.h"
#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lightmap/shadow_ray.h"
#include "lights/light.h"

// What the editor keeps of the loaded level's lightmaps for the whole run: the tables the
// renderer draws with and the builds calculate, the shadow cache and its counters that carry
// from build to build, the switches its keys toggle, and how its lightmap files went. The bake
// itself (lightmap/) keeps nothing; every build hands it these.
struct LevelLightmaps {
    LightmapTables tables;  // lightmaps, lightmapCount, lightmapOfTexture, lightmapDirty
    // shadowCache, cacheHits and cacheMisses: empty and 0 at start, never reset.
    ShadowState shadows;
    uint32_t shadowsOff = 0;            // 1: no build casts shadow rays (key S)
    uint32_t dlmBlur = 1;               // dynamic lightmaps get the 3 x 3 blur (key B)
    uint32_t dlmFill = 1;               // and their uncovered texels a neighbour's colour (key F)
    uint32_t twoSidedShadows = 0;       // 1: the level's NAME.bake turns two-sided shadows on
    // The sky of the level's NAME.bake (black: none), which every build lights with.
    std::array<float, 3> skyZenith = {0, 0, 0};
    std::array<float, 3> skyHorizon = {0, 0, 0};
    uint32_t lightmapFilesWritten = 0;  // the lightmap files of this run, for reports
    uint32_t lightmapFilesFailed = 0;
};

extern LevelLightmaps levelLightmaps;

// Takes from the level's bake settings what every build of the editor follows, not only the
// build with bounce light: which sides of a face block shadows, and the sky.
void FollowLevelBakeSettings(const BakeQuality& quality);

// The editor's names for its parts.
inline std::unique_ptr<Lightmap[]>& lightmaps = levelLightmaps.tables.lightmaps;
inline uint32_t& lightmapCount = levelLightmaps.tables.lightmapCount;
inline std::unique_ptr<uint32_t[]>& lightmapOfTexture = levelLightmaps.tables.lightmapOfTexture;
inline std::unique_ptr<uint32_t[]>& lightmapDirty = levelLightmaps.tables.lightmapDirty;
inline ShadowCache& shadowCache = levelLightmaps.shadows.cache;
inline uint32_t& cacheHits = levelLightmaps.shadows.hits;
inline uint32_t& cacheMisses = levelLightmaps.shadows.misses;
inline uint32_t& shadowsOff = levelLightmaps.shadowsOff;
inline uint32_t& dlmBlur = levelLightmaps.dlmBlur;
inline uint32_t& dlmFill = levelLightmaps.dlmFill;
inline uint32_t& lightmapFilesWritten = levelLightmaps.lightmapFilesWritten;
inline uint32_t& lightmapFilesFailed = levelLightmaps.lightmapFilesFailed;

// The loaded level (TheLevel()), its lightmap tables, lights and ambient colour as a bake sees
// them, with the colours of its base textures when given (a bake with bounces needs them).
BakeScene LoadedLevelScene(const BaseTextureColours* baseTextures = nullptr);

// The settings of the editor's own builds: the defaults, with the shadow and filter switches
// as its keys have left them (shadowsOff, dlmBlur, dlmFill) and the level's two-sided shadows.
BakeSettings EditorBakeSettings();

// Empties the shadow cache; the level its face pointed into is going away.
void ForgetShadowCache();

// Lays out the loaded level's lightmap tables (as the editor does, or as `settings` say) and
// frees them with the level.
int BuildLightmapInfo();
int BuildLightmapInfo(const BakeSettings& settings);
void ReleaseLightmapInfo();

// The light's targets among the loaded level's lightmaps (BuildLightTargets of lightmap/).
int BuildLightTargets(Light& light);

// Writes a lightmap file (WriteLightmapBmpFile of lightmap/) and counts it in
// lightmapFilesWritten or lightmapFilesFailed.
int WriteLightmapBmp(const uint8_t* buffer, uint32_t size, const char* name);

// Shadow rays against the loaded level: from `from` to `to` with the level's own shadow cache
// and counters, and from a light with those of `state` (IsOccluded of lightmap/).
int IsOccluded(const float from[3], const float to[3]);
int IsOccluded(const Light& light, const float to[3], ShadowState& state);

#pragma once

#include <cstdint>
#include <vector>

#include "level/level.h"
#include "lightmap/bake_settings.h"
#include "lightmap/base_textures.h"
#include "lightmap/lightmap.h"
#include "lights/light.h"

// Build flags: which halves of a build run.
constexpr uint32_t kBuildStatic = 1;
constexpr uint32_t kBuildDynamic = 2;

// A dynamic light to calculate, with the slots whose surfaces are ready for its results.
struct DynamicLightJob {
    const Light* light;
    std::vector<uint32_t> slotNumbers;  // in slot order
};

// The level, its lightmaps and its lights as one bake sees them: everything it reads. The
// bake changes none of it; the caller keeps it alive and unchanged while the bake runs.
struct BakeScene {
    const Level& level;            // kind-1 objects in world space, with their face planes
    const LightmapTables& layout;  // the texel grids (lightmapDirty is not read)
    // The colours of its base textures (ReadBaseTextures), which bounce light reflects; null
    // for a bake without bounces.
    const BaseTextureColours* baseTextures;
    const Light* lights;          // the first light of the list, then on in list order
    const uint8_t* ambientColor;  // blue, green, red
};

// One bake: the scene, how it runs (the switches shadowsOff, dlmBlur and dlmFill are the
// settings' shadows, dlmBlur and dlmFill) and what it calculates.
struct BakeInputs {
    BakeScene scene;
    BakeSettings settings;
    uint32_t flags;                              // the halves that run
    std::vector<uint32_t> staticLightmaps;       // lightmaps to calculate, in index order
    std::vector<DynamicLightJob> dynamicLights;  // dynamic lights to calculate, in list order
};

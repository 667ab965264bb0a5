#pragma once

#include <cstdint>
#include <memory>

#include "level/level.h"

// One texel of a lightmap grid: the face its centre lies on and the world point there, or,
// for an uncovered texel, the covered texel whose colour it borrows.
struct LightmapTexel {
    LevelObject* object;  // null: uncovered
    float position[3];
    uint32_t face;
    FacePlane* plane;
    uint32_t sourceColumn;
    uint32_t sourceRow;
};

// One distinct lightmap texture with its square texel grid (row-major, row along v).
struct Lightmap {
    uint32_t textureIndex;
    const char* name;  // the texture's entry in the level's name table
    uint32_t size;
    float boundsMin[3];
    float boundsMax[3];
    std::unique_ptr<LightmapTexel[]> texels;
};

// The lightmap tables of one level: its lightmaps in order of first use, which lightmap each
// texture is, and which lightmaps the next static build must calculate again.
struct LightmapTables {
    std::unique_ptr<Lightmap[]> lightmaps;
    uint32_t lightmapCount = 0;
    std::unique_ptr<uint32_t[]> lightmapOfTexture;  // one per texture of the level
    std::unique_ptr<uint32_t[]> lightmapDirty;      // one per lightmap
};

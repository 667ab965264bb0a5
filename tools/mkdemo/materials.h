#pragma once

#include <cstdint>
#include <string>

#include "mkdemo/canvas.h"

namespace mkdemo {

// The base textures of every generated level, in texture-table order; the lightmap textures
// follow them in the table.
enum Material : uint32_t {
    kBricks,
    kFloorTiles,
    kPlanks,
    kDiamondPlate,
    kStoneBlocks,
    kCrate,
    kGrate,
    kMaterialCount
};

struct MaterialInfo {
    const char* fileName;
    int size;           // side in pixels
    bool mipLevels;     // whether the "Mips" folder gets its smaller levels
    bool alphaChannel;  // whether an alpha companion is written
    // How much surface one copy of the texture covers; 0 stretches one copy over each face.
    float worldUnitsPerRepeat;
};

const MaterialInfo& InfoOf(Material material);

// The drawn texture and, for materials with an alpha channel, its companion.
struct MaterialImages {
    Canvas color;
    Canvas alpha;
};
MaterialImages DrawMaterial(Material material);

}  // namespace mkdemo

#pragma once

#include "mkdemo/canvas.h"

namespace mkdemo {

// Procedural base textures. Each one tiles seamlessly at its own size (a power of two).
Canvas DrawBricks(int size);
Canvas DrawFloorTiles(int size);
Canvas DrawPlanks(int size);
Canvas DrawDiamondPlate(int size);
Canvas DrawStoneBlocks(int size);
Canvas DrawCrate(int size);

// A vent grate and its alpha companion: white where the bars are, black in the holes.
struct GrateTexture {
    Canvas color;
    Canvas alpha;
};
GrateTexture DrawGrate(int size);

}  // namespace mkdemo

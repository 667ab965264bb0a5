#pragma once

#include "mkdemo/canvas.h"

namespace mkdemo {

// A small ray-traced scene for the start screen: a tiled floor, a back wall, two blocks and
// two coloured lights with their shadows (what the editor is about).
Canvas RenderStartScene(int width, int height);

}  // namespace mkdemo

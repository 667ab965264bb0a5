#pragma once

#include <cstdint>

#include "raster/pixel_pipeline.h"
#include "raster/rasterizer.h"

namespace platform::raster {

// What a clear writes into a rectangle: one pixel value over the target, one value over the
// depth buffer, or both.
struct ClearFill {
    PixelRect rect;
    uint8_t* target;  // RGB 565 rows; null leaves the target as it is
    uint32_t targetPitch;
    uint16_t pixel;
    uint8_t* depth;  // 16-bit or 32-bit depth values; null leaves them as they are
    uint32_t depthPitch;
    bool depth32;
    uint32_t depthValue;
};

// Writes the fill on the rows of the range that cross its rectangle.
void FillRows(const ClearFill& fill, RowRange rows);

}  // namespace platform::raster

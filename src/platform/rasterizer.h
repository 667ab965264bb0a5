#pragma once

#include "platform/pixel_pipeline.h"

namespace platform::raster {

// A vertex after the division by w and the viewport mapping: pixel position (pixel centres at
// whole numbers), depth, and the values interpolated linearly across the screen.
struct ScreenVertex {
    float x, y, z;
    float oow, uow, vow;
    float r, g, b;
};

// The pixels that may be written: left <= x < right, top <= y < bottom.
struct PixelRect {
    int left, top, right, bottom;
};

// The screen-space derivatives of a triangle's values; false when it has no area.
bool TriangleGradients(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       Gradients& g);

// Fills the pixels whose centres the triangle covers, with the top-left rule: a centre exactly
// on a left or top edge is inside, on a right or bottom edge outside.
void FillTriangle(const PixelState& state, SpanFunction span, const Gradients& g,
                  const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                  const PixelRect& clip);

// Draws one pixel per step along the longer axis, both end pixels included. The gradients
// serve texture level selection only.
void DrawLine(const PixelState& state, SpanFunction span, const Gradients& g, const ScreenVertex& a,
              const ScreenVertex& b, const PixelRect& clip);

}  // namespace platform::raster

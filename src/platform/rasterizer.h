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

// The rows one thread draws when a frame is shared: blocks of kBandRows rows are dealt out to
// the `count` bands in turn, so every band gets parts of the busy middle of the picture. Every
// row is computed the same whichever band draws it.
constexpr int kBandRows = 8;
struct RowBand {
    int index;
    int count;
};
constexpr RowBand kAllRows{0, 1};

inline bool BandOwnsRow(const RowBand& band, int y) {
    return band.count == 1 || (y / kBandRows) % band.count == band.index;
}

// The screen-space derivatives of a triangle's values; false when it has no area.
bool TriangleGradients(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       Gradients& g);

// What filling a triangle needs, worked out once: the vertices by height, the edge slopes in
// x per row and the rows inside the clip rectangle.
struct TriangleEdges {
    ScreenVertex top;  // where the values are interpolated from
    float midX, midY;
    float longSlope;   // top to bottom
    float upperSlope;  // top to middle
    float lowerSlope;  // middle to bottom
    int firstRow;
    int endRow;
};

// False when the triangle covers no row of the clip rectangle.
bool SetUpTriangleEdges(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                        const PixelRect& clip, TriangleEdges& edges);

// Fills the pixels of the band's rows whose centres the triangle covers, with the top-left
// rule: a centre exactly on a left or top edge is inside, on a right or bottom edge outside.
void FillTriangle(const PixelState& state, SpanFunction span, const Gradients& g,
                  const TriangleEdges& edges, const PixelRect& clip, RowBand band);

// Draws one pixel per step along the longer axis, both end pixels included, on the band's rows.
// The gradients serve texture level selection only.
void DrawLine(const PixelState& state, SpanFunction span, const Gradients& g, const ScreenVertex& a,
              const ScreenVertex& b, const PixelRect& clip, RowBand band);

}  // namespace platform::raster

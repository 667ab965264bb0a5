#pragma once

#include "raster/depth_ceiling.h"
#include "raster/pixel_pipeline.h"

namespace platform::raster {

// The rows drawn by one call, first <= y < end: a frame shared among threads is drawn in
// chunks of rows, and every row is computed the same whichever chunk it falls in.
struct RowRange {
    int first;
    int end;
};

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

// Fills the pixels of the range's rows whose centres the triangle covers, with the top-left
// rule: a centre exactly on a left or top edge is inside, on a right or bottom edge outside.
// Blocks of rows where the routines' area check holds are left alone, and so are those whose
// pixels all lie behind the ceiling when one is given (it must bound the depth values of the
// range's rows).
void FillTriangle(const PixelState& state, const PixelRoutines& routines, const Gradients& g,
                  const TriangleEdges& edges, const PixelRect& clip, RowRange rows,
                  DepthCeiling* ceiling);

// Draws one pixel per step along the longer axis, both end pixels included, on the range's rows.
// The gradients serve texture level selection only.
void DrawLine(const PixelState& state, const PixelRoutines& routines, const Gradients& g,
              const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip, RowRange rows);

// The rows a line's pixels can fall on (before clipping).
RowRange LineRows(const ScreenVertex& a, const ScreenVertex& b);

}  // namespace platform::raster

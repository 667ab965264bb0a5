#pragma once

#include <cstdint>

#include "raster/pixel_pipeline.h"
#include "raster/rasterizer.h"

namespace platform::raster {

// Rows of the target per chunk of a scene's queue.
constexpr int kQueueChunkRows = 16;

// One entry of a scene's queue, set up and waiting to be drawn.
struct QueuedPrimitive {
    enum class Kind : uint8_t { Triangle, Line, Clear };
    Kind kind;
    bool constantDiffuse;
    uint32_t diffuse;
    uint32_t state;  // index of the queue's pixel state
    PixelRect clip;
    Gradients g;
    TriangleEdges edges;   // triangles
    ScreenVertex ends[2];  // lines
    uint32_t fill;         // clears: the index of the queue's fill
};

// The rows of the target a triangle or line reaches, before they are cut to the target.
RowRange TriangleQueueRows(const TriangleEdges& edges);
RowRange LineQueueRows(const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip);

}  // namespace platform::raster

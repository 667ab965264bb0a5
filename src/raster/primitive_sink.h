#pragma once

#include <cstdint>

#include "raster/pixel_pipeline.h"
#include "raster/rasterizer.h"

namespace platform::raster {

// Where the device puts the primitives it has set up: the scene's queue, or a batch that one
// thread fills and the queue takes in later in its place.
class PrimitiveSink {
public:
    // The diffuse fields of the state are the primitive's own.
    virtual void AddTriangle(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                             const TriangleEdges& edges, const PixelRect& clip) = 0;
    virtual void AddLine(bool constantDiffuse, uint32_t diffuse, const Gradients& g,
                         const ScreenVertex& a, const ScreenVertex& b, const PixelRect& clip) = 0;

protected:
    ~PrimitiveSink() = default;
};

}  // namespace platform::raster

#pragma once

#include <cstdint>

#include "pixels/device_types.h"
#include "raster/clipping.h"
#include "raster/pixel_pipeline.h"
#include "raster/primitive_sink.h"

namespace platform {

// What setting a primitive up reads of the device as its draw call found it: the set-up reads
// only this and writes only the sink, so the triangles of a scene can be set up later and on
// several threads at once.
struct SetUpState {
    Viewport viewport;
    raster::PixelRect clip;  // the viewport's pixels
    uint32_t fillMode;
    uint32_t address;
    raster::PixelState pixels;
};

// A vertex in clip space with the frustum planes it lies outside of.
struct SetUpVertex {
    raster::ClipVertex vertex;
    uint32_t outcode;
};

// Culls, clips and projects the triangle and adds what is left of it to the sink: the
// triangles of its clipped polygon, or in wireframe the polygon's original edges.
void SetUpTriangle(const SetUpState& state, const SetUpVertex& a, const SetUpVertex& b,
                   const SetUpVertex& c, raster::PrimitiveSink& sink);
// Clips and projects the segment and adds it to the sink.
void SetUpSegment(const SetUpState& state, const SetUpVertex& a, const SetUpVertex& b,
                  raster::PrimitiveSink& sink);

}  // namespace platform

#pragma once

#include "raster/line_shader.h"
#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/span_black.h"
#include "raster/span_blends.h"
#include "raster/span_rows.h"

namespace platform::raster {

// The span and line routines of every pixel state, written once for every register width:
// span_routine_set.cpp builds them set by set on SSE2, AVX2 or AVX-512 registers. Everything here
// and in the headers above has internal linkage, so the objects, compiled for different
// instruction sets, never share a compiled function. The headers: span_steps.h (values along a
// span), span_targets.h (rows, depth on lanes), span_texels.h (sampling), span_colors.h (the
// colour operation), span_blends.h (blend and write), span_black.h (black texels that add
// nothing), span_rows.h (the row loop) and line_shader.h (lines).
namespace {

template <typename Floats, bool Textured, uint32_t Address, bool Lod, ColorMode Color,
          BlendMode Blend>
PixelRoutines RoutinesOf() {
    PixelRoutines routines{&ShadeSpans<Floats, Textured, Address, Lod, Color, Blend>, nullptr,
                           nullptr};
    if constexpr (kLaneShading<Textured, Color, Blend>) {
        routines.line = &ShadeLine<Floats, Address, Lod, Color, Blend>;
    }
    if constexpr (kBlackAddsNothing<Textured, Lod, Color, Blend>) {
        routines.changesNothing = &AreaReadsOnlyBlack<Address>;
    }
    return routines;
}

template <typename Floats, bool Textured, uint32_t Address, bool Lod, ColorMode Color>
PixelRoutines ForBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::None:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::None>();
        case BlendMode::Add:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::Add>();
        case BlendMode::TwiceProduct:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::TwiceProduct>();
        default:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::General>();
    }
}

}  // namespace

}  // namespace platform::raster

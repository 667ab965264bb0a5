#pragma once

#include <cstdint>

#include "raster/pixel_pipeline.h"

namespace platform::raster {

// Colour operations and blends with a path of their own; every other state takes the general
// one.
enum class ColorMode { Texture, TextureTimesDiffuse, General };
enum class BlendMode { None, Add, TwiceProduct, General };

// The specialised span and line routines, in sets: one register width with one addressing,
// level selection and colour operation for textured states, and one width for untextured ones.
// Each set is instantiated in an object of its own (span_routine_set.cpp, compiled once per set
// for its width's instruction set), so the heavy instantiations spread over the compiler's jobs.
// A set of a width may only be called on a processor that runs that width.
template <LaneWidth Width, uint32_t Address, bool Lod, ColorMode Color>
PixelRoutines TexturedRoutines(BlendMode blend);
template <LaneWidth Width>
PixelRoutines UntexturedRoutines(BlendMode blend);

}  // namespace platform::raster

#pragma once

#include <cstdint>

#include "platform/pixel_pipeline.h"

namespace platform::raster {

// SelectPixelRoutines' routines on AVX-512 registers; only for processors with AVX-512 F, BW,
// DQ and VL.
PixelRoutines SelectPixelRoutinesAvx512(const PixelState& state, uint32_t address);

}  // namespace platform::raster

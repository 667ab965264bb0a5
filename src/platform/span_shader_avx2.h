#pragma once

#include <cstdint>

#include "platform/pixel_pipeline.h"

namespace platform::raster {

// SelectPixelRoutines' routines on AVX2 registers; only for processors with AVX2.
PixelRoutines SelectPixelRoutinesAvx2(const PixelState& state, uint32_t address);

}  // namespace platform::raster

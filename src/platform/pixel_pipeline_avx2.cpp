// The span routines on AVX2 registers, eight pixels at a time. This file alone is compiled for
// AVX2 (see CMakeLists.txt), and the pipeline calls into it only on processors that have it.

// First: the lane code below must see the AVX2 forms of the lane operations.
#include "platform/lane_ops_avx2.h"
#include "platform/span_shader.h"
#include "platform/span_shader_avx2.h"

namespace platform::raster {

PixelRoutines SelectPixelRoutinesAvx2(const PixelState& state, uint32_t address) {
    return SelectPixelRoutinesOn<__m256>(state, address);
}

}  // namespace platform::raster

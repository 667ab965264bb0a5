// The span routines on AVX-512 registers, sixteen pixels at a time. This file alone is compiled
// for AVX-512 (see CMakeLists.txt), and the pipeline calls into it only on processors that have
// it.

// First: the lane code below must see the AVX-512 forms of the lane operations.
#include "platform/lane_ops_avx512.h"
#include "platform/span_shader.h"
#include "platform/span_shader_avx512.h"

namespace platform::raster {

PixelRoutines SelectPixelRoutinesAvx512(const PixelState& state, uint32_t address) {
    return SelectPixelRoutinesOn<__m512>(state, address);
}

}  // namespace platform::raster

/*
 * Picks the pixel routines in two steps: the processor's features give the widest lane width, and
 * the width decides which register type's routines serve the state.
 */
#include "platform/pixel_pipeline.h"

#include "platform/span_shader.h"
#include "platform/span_shader_avx2.h"
#include "platform/span_shader_avx512.h"

namespace platform::raster {

LaneWidth WidestLaneWidth() {
    // Asked of the processor once; later calls reuse the answer.
    static const LaneWidth widest = [] {
        // Sixteen lanes need all four features; if one is missing, the AVX2 test decides between
        // eight and four.
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
            __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl")) {
            return LaneWidth::Sixteen;
        }
        return __builtin_cpu_supports("avx2") ? LaneWidth::Eight : LaneWidth::Four;
    }();
    return widest;
}

PixelRoutines SelectPixelRoutines(const PixelState& state, uint32_t address) {
    return SelectPixelRoutines(state, address, WidestLaneWidth());
}

PixelRoutines SelectPixelRoutines(const PixelState& state, uint32_t address, LaneWidth width) {
    if (width == LaneWidth::Sixteen) return SelectPixelRoutinesAvx512(state, address);
    if (width == LaneWidth::Eight) return SelectPixelRoutinesAvx2(state, address);
    return SelectPixelRoutinesOn<__m128>(state, address);
}

}  // namespace platform::raster

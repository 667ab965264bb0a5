// One set of the span routines of pixel_routine_sets.h. The build compiles this file once per
// set (see CMakeLists.txt) and defines for it:
//   LUMAREN_SPAN_LANES    4, 8 or 16: SSE2, AVX2 or AVX-512 registers (with their -m options)
//   LUMAREN_SPAN_ADDRESS  AddressWrap or AddressClamp; left undefined for the untextured set
//   LUMAREN_SPAN_LOD      true or false, with LUMAREN_SPAN_ADDRESS
//   LUMAREN_SPAN_COLOR    a ColorMode, with LUMAREN_SPAN_ADDRESS

// First: the lane code below must see the wide forms of the lane operations.
#if LUMAREN_SPAN_LANES == 16
#include "raster/lane_ops_avx512.h"
#elif LUMAREN_SPAN_LANES == 8
#include "raster/lane_ops_avx2.h"
#elif LUMAREN_SPAN_LANES != 4
#error "LUMAREN_SPAN_LANES must be 4, 8 or 16"
#endif
#include "raster/pixel_routine_sets.h"
#include "raster/span_shader.h"

namespace platform::raster {

#if LUMAREN_SPAN_LANES == 16
using SetFloats = __m512;
constexpr LaneWidth kSetWidth = LaneWidth::Sixteen;
#elif LUMAREN_SPAN_LANES == 8
using SetFloats = __m256;
constexpr LaneWidth kSetWidth = LaneWidth::Eight;
#else
using SetFloats = __m128;
constexpr LaneWidth kSetWidth = LaneWidth::Four;
#endif

#ifdef LUMAREN_SPAN_ADDRESS
template <LaneWidth Width, uint32_t Address, bool Lod, ColorMode Color>
PixelRoutines TexturedRoutines(BlendMode blend) {
    static_assert(Width == kSetWidth);
    return ForBlend<SetFloats, true, Address, Lod, Color>(blend);
}
template PixelRoutines TexturedRoutines<kSetWidth, LUMAREN_SPAN_ADDRESS, LUMAREN_SPAN_LOD,
                                        ColorMode::LUMAREN_SPAN_COLOR>(BlendMode);
#else
template <LaneWidth Width>
PixelRoutines UntexturedRoutines(BlendMode blend) {
    static_assert(Width == kSetWidth);
    return ForBlend<SetFloats, false, AddressWrap, false, ColorMode::General>(blend);
}
template PixelRoutines UntexturedRoutines<kSetWidth>(BlendMode);
#endif

}  // namespace platform::raster

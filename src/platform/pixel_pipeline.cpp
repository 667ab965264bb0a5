#include "platform/pixel_pipeline.h"

#include "platform/span_shader.h"

namespace platform::raster {

SpanFunction SelectSpanFunction(const PixelState& state, uint32_t address) {
    return SelectSpanFunctionOn<__m128>(state, address);
}

}  // namespace platform::raster

#pragma once

// Where a span's pixels go: its target and depth rows, its depth values on lanes, and the
// masked writes of a register of them.

#include <cstddef>
#include <cstdint>

#include "raster/color_tables.h"
#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

// DepthValue on lanes, less the bias (never below 0).
template <typename Floats, typename Ints>
LUMAREN_HOT Ints DepthValueLanes(Floats z, Floats scale, Ints bias) {
    const Floats clamped = Max(Min(z, SplatFloat<Floats>(1.0f)), SplatFloat<Floats>(0.0f));
    const Ints value = Truncate(Add(Mul(clamped, scale), SplatFloat<Floats>(0.5f)));
    return And(Sub32(value, bias), Greater32(value, bias));
}

// Depth values hold at most 24 bits, so signed lanes compare them correctly.
template <typename Ints>
LUMAREN_HOT Ints LoadDepthLanes(const uint16_t* depth) {
    return LoadPixels<Ints>(depth);
}
template <typename Ints>
LUMAREN_HOT Ints LoadDepthLanes(const uint32_t* depth) {
    return LoadInts<Ints>(depth);
}

// Lanes into memory where `keep` (32-bit lanes) is clear.
template <typename Ints>
LUMAREN_HOT void StoreMaskedLanes(uint16_t* to, Ints values, Ints keep) {
    StorePixelsMasked(to, values, keep);
}
template <typename Ints>
LUMAREN_HOT void StoreMaskedLanes(uint32_t* to, Ints values, Ints keep) {
    Store(to, Or(And(keep, LoadInts<Ints>(to)), AndNot(keep, values)));
}

// Where a span's pixels go: its target and depth rows, and the dither of each column (x & 3).
template <typename DepthType>
struct SpanRow {
    uint16_t* target;
    DepthType* depth;
    uint8_t dither[4];
};

template <typename DepthType>
LUMAREN_HOT SpanRow<DepthType> RowOf(const PixelState& s, int y) {
    SpanRow<DepthType> row;
    row.target = reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(y) * s.targetPitch);
    row.depth = reinterpret_cast<DepthType*>(s.depth + static_cast<size_t>(y) * s.depthPitch);
    for (int i = 0; i < 4; ++i) row.dither[i] = s.dither ? kDitherRows[y & 3][i] : kNoDither;
    return row;
}

}  // namespace

}  // namespace platform::raster

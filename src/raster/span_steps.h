#pragma once

// The values along a span: a pixel's from the span's start and a register's from its first
// pixel's index, by the same multiply and add.

#include <cstdint>

#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

// The integer register of the same width as Floats.
template <typename Floats>
using IntsOf = decltype(IntsMatching(Floats{}));

// The values of the span's pixel `index` (0 for its first): its start plus index times the step,
// one multiply and one add whatever the index, so a pixel's values do not depend on how many
// pixels were shaded before it or how they were grouped into registers.
LUMAREN_HOT float ValueAt(float start, float step, int index) {
    return start + static_cast<float>(index) * step;
}

LUMAREN_HOT PixelCursor CursorAlongSpan(const PixelCursor& c, const Gradients& g, int index) {
    return {c.x + index,
            c.y,
            ValueAt(c.z, g.z[0], index),
            ValueAt(c.oow, g.oow[0], index),
            ValueAt(c.uow, g.uow[0], index),
            ValueAt(c.vow, g.vow[0], index),
            ValueAt(c.r, g.r[0], index),
            ValueAt(c.g, g.g[0], index),
            ValueAt(c.b, g.b[0], index)};
}

// ValueAt on lanes, for the pixel indices on `indices`.
template <typename Floats>
LUMAREN_HOT Floats ValueLanes(float start, float step, Floats indices) {
    return Add(SplatFloat<Floats>(start), Mul(indices, SplatFloat<Floats>(step)));
}

// 0, 1, 2, ... on the lanes.
template <typename Floats>
LUMAREN_HOT Floats LaneIndices() {
    float lanes[kLaneCount<Floats>];
    for (int k = 0; k < kLaneCount<Floats>; ++k) lanes[k] = static_cast<float>(k);
    return LoadFloats<Floats>(lanes);
}

// All bits set in the lanes below `count`.
template <typename Ints>
LUMAREN_HOT Ints LanesBelow(int count) {
    int32_t lanes[kLaneCount<Ints>];
    for (int k = 0; k < kLaneCount<Ints>; ++k) lanes[k] = k < count ? -1 : 0;
    return LoadInts<Ints>(lanes);
}

}  // namespace

}  // namespace platform::raster

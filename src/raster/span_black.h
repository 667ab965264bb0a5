#pragma once

// Proving that an additive pass adds black texels only, so that its spans and areas can be left
// alone.

#include <algorithm>
#include <cstdint>

#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/texture_sampler.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

// True when every texel that pixels can read from level 0 is black, for pixels whose values
// lie between those at the corners of their span or rectangle: with 1/w positive at the corners
// (and so between them), u = (u/w) / (1/w) and v are monotonic along every row and column, so
// they take their extremes at the corners; a margin of two texels covers the bilinear footprint
// and the rounding of the stepped values.
template <uint32_t Address, int kCorners>
bool CornersReadOnlyBlack(const PixelState& s, const PixelCursor (&corners)[kCorners]) {
    float uMin = 0.0f, uMax = 0.0f, vMin = 0.0f, vMax = 0.0f;
    for (int i = 0; i < kCorners; ++i) {
        const PixelCursor& c = corners[i];
        if (!(c.oow > 0.0f)) return false;
        const float u = c.uow / c.oow, v = c.vow / c.oow;
        if (!(u == u && v == v)) return false;
        uMin = i == 0 ? u : std::min(uMin, u);
        uMax = i == 0 ? u : std::max(uMax, u);
        vMin = i == 0 ? v : std::min(vMin, v);
        vMax = i == 0 ? v : std::max(vMax, v);
    }
    const TextureLevel& level = s.texture->level[0];
    const float w = static_cast<float>(level.width), h = static_cast<float>(level.height);
    int x0 = FloorToInt(uMin * w - 0.5f) - 2;
    int x1 = FloorToInt(uMax * w - 0.5f) + 3;
    int y0 = FloorToInt(vMin * h - 0.5f) - 2;
    int y1 = FloorToInt(vMax * h - 0.5f) + 3;
    if (Address == AddressWrap && (x0 < 0 || y0 < 0 || x1 >= level.width || y1 >= level.height)) {
        x0 = y0 = 0;
        x1 = level.width - 1;
        y1 = level.height - 1;
    }
    return LevelZeroBlack(*s.texture, x0, y0, x1, y1);
}

// The check of a span from its two ends. It runs once per span and stays a call of its own, so
// the span routines compile the same whichever other routines share their file.
template <uint32_t Address>
__attribute__((noinline)) bool SpanReadsOnlyBlack(const PixelState& s,
                                                  const PixelCursor (&ends)[2]) {
    return CornersReadOnlyBlack<Address>(s, ends);
}

// Whether black texels add nothing: an additive state whose colour is black where its texel is.
template <bool Textured, bool Lod, ColorMode Color, BlendMode Blend>
constexpr bool kBlackAddsNothing =
    Textured && !Lod && Blend == BlendMode::Add &&
    (Color == ColorMode::Texture || Color == ColorMode::TextureTimesDiffuse);

// The area check of the states where black adds nothing: it holds when no depth is written.
template <uint32_t Address>
bool AreaReadsOnlyBlack(const PixelState& s, const PixelCursor (&corners)[4]) {
    return !s.depthWrite && CornersReadOnlyBlack<Address>(s, corners);
}

}  // namespace

}  // namespace platform::raster

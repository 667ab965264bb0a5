#pragma once

// The line routine of the states that shade on registers.

#include <cstddef>
#include <cstdint>

#include "raster/color_lanes.h"
#include "raster/color_tables.h"
#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/span_blends.h"
#include "raster/span_colors.h"
#include "raster/span_steps.h"
#include "raster/span_targets.h"
#include "raster/span_texels.h"
#include "raster/texel_lanes.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

// The value a fraction t of the way from a to b, as lines interpolate their ends' values
// (see LineSteps), on lanes.
template <typename Floats>
LUMAREN_HOT Floats LerpLanes(float a, float b, Floats t) {
    return Add(SplatFloat<Floats>(a), Mul(t, SplatFloat<Floats>(b - a)));
}

// A line's steps a register at a time: where they lie, their depth values and texels, and the
// colour and blend on lanes. Its pixels lie anywhere in the target, so each lane reads and
// writes its depth and target pixel on its own; the steps' pixels all differ, so a register may
// read all of its pixels before it writes any.
template <typename Floats, uint32_t Address, bool Lod, ColorMode Color, BlendMode Blend>
void ShadeLine(const PixelState& s, const Gradients& g, const LineSteps& line) {
    using Ints = IntsOf<Floats>;
    constexpr int kLanes = kLaneCount<Floats>;
    constexpr int kAllLanes = (1 << kLanes) - 1;
    const ScreenVertex& a = line.a;
    const ScreenVertex& b = line.b;
    const float from = line.alongX ? a.x : a.y;
    const float length = line.alongX ? b.x - a.x : b.y - a.y;
    const float acrossFrom = line.alongX ? a.y : a.x;
    const float acrossTo = line.alongX ? b.y : b.x;
    const PixelRect& bounds = line.bounds;
    const Floats zero = SplatFloat<Floats>(0.0f);
    const Floats one = SplatFloat<Floats>(1.0f);
    const Floats scale = SplatFloat<Floats>(s.depthScale);
    const Ints biasLanes = Splat32<Ints>(static_cast<int>(s.depthBias));
    int32_t quantizeBias[4][4];
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            quantizeBias[y][x] = QuantizeBias(s.dither ? kDitherRows[y][x] : kNoDither);
        }
    }
    // The lanes of a mask, lowest first.
    auto forLanes = [](int mask, auto&& visit) __attribute__((always_inline)) {
        for (; mask; mask &= mask - 1) visit(__builtin_ctz(static_cast<unsigned>(mask)));
    };
    auto depthRow = [&](int y) __attribute__((always_inline)) {
        return s.depth + static_cast<size_t>(y) * s.depthPitch;
    };
    auto targetAt = [&](int x, int y) __attribute__((always_inline)) {
        return reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(y) * s.targetPitch) + x;
    };
    for (int i = line.first; i <= line.last; i += kLanes) {
        const Floats steps = Add(LaneIndices<Floats>(), SplatFloat<Floats>(static_cast<float>(i)));
        Floats t = zero;
        if (length != 0.0f) {
            t = Div(Sub(steps, SplatFloat<Floats>(from)), SplatFloat<Floats>(length));
        }
        t = Max(Min(t, one), zero);
        const Ints along = Truncate(steps);
        const Ints across =
            FloorToIntLanes(Add(LerpLanes(acrossFrom, acrossTo, t), SplatFloat<Floats>(0.5f)));
        const Ints xs = line.alongX ? along : across;
        const Ints ys = line.alongX ? across : along;
        const Ints outside = Or(Or(Greater32(along, Splat32<Ints>(line.last)),
                                   Or(Greater32(Splat32<Ints>(bounds.left), xs),
                                      Greater32(xs, Splat32<Ints>(bounds.right - 1)))),
                                Or(Greater32(Splat32<Ints>(bounds.top), ys),
                                   Greater32(ys, Splat32<Ints>(bounds.bottom - 1))));
        const int inside = ~SignBits(FloatBits(outside)) & kAllLanes;
        if (!inside) continue;
        int32_t x[kLanes], y[kLanes], z[kLanes];
        Store(x, xs);
        Store(y, ys);
        Store(z, DepthValueLanes(LerpLanes(a.z, b.z, t), scale, biasLanes));
        int passed = 0;
        forLanes(inside, [&](int k) {
            const uint8_t* row = depthRow(y[k]);
            const uint32_t now = s.depth32 ? reinterpret_cast<const uint32_t*>(row)[x[k]]
                                           : reinterpret_cast<const uint16_t*>(row)[x[k]];
            if (static_cast<uint32_t>(z[k]) <= now) passed |= 1 << k;
        });
        if (!passed) continue;
        if (s.depthWrite) {
            forLanes(passed, [&](int k) {
                uint8_t* row = depthRow(y[k]);
                if (s.depth32) {
                    reinterpret_cast<uint32_t*>(row)[x[k]] = static_cast<uint32_t>(z[k]);
                } else {
                    reinterpret_cast<uint16_t*>(row)[x[k]] = static_cast<uint16_t>(z[k]);
                }
            });
        }
        const Floats w = Div(one, LerpLanes(a.oow, b.oow, t));
        const Floats u = Mul(LerpLanes(a.uow, b.uow, t), w);
        const Floats v = Mul(LerpLanes(a.vow, b.vow, t), w);
        Floats lod = zero;
        if constexpr (Lod) lod = LevelOfDetailLanes(*s.texture, g, w, u, v);
        auto color = ColorOfTexels<Color>(s, SampleTextureHalves<Address, Lod>(s, lod, u, v));
        int written = passed;
        if constexpr (Blend == BlendMode::Add) {
            // Adding black leaves the target as it is.
            written &= ~SignBits(FloatBits(BlackLanes(color)));
            if (!written) continue;
        }
        int32_t under[kLanes] = {}, dither[kLanes] = {}, pixels[kLanes];
        forLanes(written, [&](int k) {
            if constexpr (Blend != BlendMode::None) under[k] = *targetAt(x[k], y[k]);
            dither[k] = quantizeBias[y[k] & 3][x[k] & 3];
        });
        if constexpr (Blend != BlendMode::None) {
            color = BlendHalves<Blend>(color, LoadInts<Ints>(under));
        }
        Store(pixels, Quantize565Halves(color, SpreadHalves(LoadInts<Ints>(dither))));
        forLanes(written, [&](int k) { *targetAt(x[k], y[k]) = static_cast<uint16_t>(pixels[k]); });
    }
}

}  // namespace

}  // namespace platform::raster

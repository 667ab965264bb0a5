#pragma once

// Where the pixels of a span sample their texture and what they read there: one pixel at a time
// and a register at a time, with the level of detail when the state picks among levels.

#include <algorithm>
#include <cstdint>

#include "raster/color_lanes.h"
#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"
#include "raster/span_steps.h"
#include "raster/texel_lanes.h"
#include "raster/texture_sampler.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

// Where a pixel samples: w and the perspective-correct coordinates, and either the floored
// texel position on level 0 (when no other level is read) or the level of detail.
struct TexelSpot {
    float w, u, v;
    int x, y;
    float lod;
};

// log2 of the texels per pixel, from the exact derivatives of u = (u/w) / (1/w).
LUMAREN_HOT float LevelOfDetail(const TextureView& view, const Gradients& g, float w, float u,
                                float v) {
    const float width = static_cast<float>(view.level[0].width);
    const float height = static_cast<float>(view.level[0].height);
    const float dudx = (g.uow[0] - u * g.oow[0]) * w * width;
    const float dvdx = (g.vow[0] - v * g.oow[0]) * w * height;
    const float dudy = (g.uow[1] - u * g.oow[1]) * w * width;
    const float dvdy = (g.vow[1] - v * g.oow[1]) * w * height;
    const float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
    return 0.5f * FastLog2(rho2);
}

// LevelOfDetail on lanes, operation for operation.
template <typename Floats>
LUMAREN_HOT Floats LevelOfDetailLanes(const TextureView& view, const Gradients& g, Floats w,
                                      Floats u, Floats v) {
    using Ints = IntsOf<Floats>;
    const Floats width = SplatFloat<Floats>(static_cast<float>(view.level[0].width));
    const Floats height = SplatFloat<Floats>(static_cast<float>(view.level[0].height));
    auto derivative = [&](float uvStep, float oowStep, Floats coordinate, Floats size)
        __attribute__((always_inline)) {
        const Floats d =
            Sub(SplatFloat<Floats>(uvStep), Mul(coordinate, SplatFloat<Floats>(oowStep)));
        return Mul(Mul(d, w), size);
    };
    const Floats dudx = derivative(g.uow[0], g.oow[0], u, width);
    const Floats dvdx = derivative(g.vow[0], g.oow[0], v, height);
    const Floats dudy = derivative(g.uow[1], g.oow[1], u, width);
    const Floats dvdy = derivative(g.vow[1], g.oow[1], v, height);
    const Floats alongX = Add(Mul(dudx, dudx), Mul(dvdx, dvdx));
    const Floats alongY = Add(Mul(dudy, dudy), Mul(dvdy, dvdy));
    // std::max(alongX, alongY) keeps alongX unless alongY is larger, as maxps(alongY, alongX).
    const Floats rho2 = Max(alongY, alongX);
    const Ints bits = Sub32(Bits(rho2), Splat32<Ints>(0x3F800000));
    const Floats log2 = Mul(ToFloat(bits), SplatFloat<Floats>(1.0f / 8388608.0f));
    return Mul(SplatFloat<Floats>(0.5f), log2);
}

template <bool Lod>
LUMAREN_HOT TexelSpot SpotOf(const PixelState& s, const Gradients& g, const PixelCursor& c) {
    TexelSpot spot{};
    spot.w = 1.0f / c.oow;
    spot.u = c.uow * spot.w;
    spot.v = c.vow * spot.w;
    if constexpr (!Lod) {
        const TextureLevel& level = s.texture->level[0];
        spot.x = FloorToInt(spot.u * TexelScale(level.width, s.magLinear));
        spot.y = FloorToInt(spot.v * TexelScale(level.height, s.magLinear));
    } else {
        spot.lod = LevelOfDetail(*s.texture, g, spot.w, spot.u, spot.v);
    }
    return spot;
}

template <uint32_t Address, bool Lod>
LUMAREN_HOT uint32_t SampleTexture(const PixelState& s, const TexelSpot& spot) {
    const TextureView& view = *s.texture;
    if constexpr (!Lod) {
        return s.magLinear ? SampleBilinearAt<Address>(view.level[0], spot.x, spot.y)
                           : SamplePointAt<Address>(view.level[0], spot.x, spot.y);
    } else {
        const float u = spot.u, v = spot.v, lod = spot.lod;
        if (!(lod > 0.0f)) return SampleLevel<Address>(view.level[0], s.magLinear, u, v);
        if (!s.mipLinear) return SampleLevel<Address>(view.level[0], s.minLinear, u, v);
        const int last = view.levelCount - 1;
        if (lod >= static_cast<float>(last)) {
            return SampleLevel<Address>(view.level[last], s.minLinear, u, v);
        }
        const int level = static_cast<int>(lod);
        const uint32_t fraction = static_cast<uint32_t>((lod - static_cast<float>(level)) * 256.0f);
        const uint32_t near = SampleLevel<Address>(view.level[level], s.minLinear, u, v);
        const uint32_t far = SampleLevel<Address>(view.level[level + 1], s.minLinear, u, v);
        return LerpColor(near, far, fraction);
    }
}

// SampleTexture for a register of pixels, as channels (ChannelHalves), with their levels of detail
// on `lod` where the state picks among levels (LevelOfDetailLanes; ignored otherwise). Each pixel's
// level of detail picks how it samples: magnified from level 0, minified from one level, or blended
// between two. When every filter is linear, a register whose pixels pick differently reads each
// lane's own levels; otherwise it samples once for every way its pixels pick, each time for all
// lanes, and keeps each lane's own.
template <uint32_t Address, bool Lod, typename Floats>
LUMAREN_HOT ChannelHalves<IntsOf<Floats>> SampleTextureHalves(const PixelState& s, Floats lod,
                                                              Floats u, Floats v) {
    using Ints = IntsOf<Floats>;
    const TextureView& view = *s.texture;
    if constexpr (!Lod) {
        return SampleLevelHalves<Address>(view.level[0], s.magLinear, u, v);
    } else {
        constexpr int kLanes = kLaneCount<Floats>;
        const int last = view.levelCount - 1;
        // Each lane's way of sampling: kMagnified (level 0, also for a NaN level of detail),
        // or a level: blended with the next one below `last`, alone at `last` and beyond, and
        // level 0 alone without blending between levels.
        constexpr int kMagnified = -1;
        const Ints minified = Bits(Greater(lod, SplatFloat<Floats>(0.0f)));
        Ints levels = Splat32<Ints>(0);
        Ints fraction = levels;
        if (s.mipLinear) {
            const Ints beyond =
                Bits(GreaterOrEqual(lod, SplatFloat<Floats>(static_cast<float>(last))));
            const Ints whole = Truncate(lod);
            fraction = Truncate(Mul(Sub(lod, ToFloat(whole)), SplatFloat<Floats>(256.0f)));
            levels = SelectLanes(beyond, Splat32<Ints>(last), whole);
        }
        const Ints ways = SelectLanes(minified, levels, Splat32<Ints>(kMagnified));
        int way = FirstLane(ways);
        if (s.mipLinear && s.minLinear && s.magLinear &&
            !AllSet(Equal32(ways, Splat32<Ints>(way)))) {
            // Where a level boundary crosses the register, each lane reads its own two levels,
            // which gives what sampling each way below would: a magnified lane or one at
            // `last` and beyond blends its level with itself.
            const Ints nearLevels = And(minified, levels);
            const Ints blends = And(minified, Greater32(Splat32<Ints>(last), nearLevels));
            const Ints farLevels = Sub32(nearLevels, blends);
            return LerpHalves(
                SampleBilinearLevelHalves<Address>(LevelsOnLanes(view, nearLevels), u, v),
                SampleBilinearLevelHalves<Address>(LevelsOnLanes(view, farLevels), u, v),
                And(fraction, blends));
        }
        auto sample = [&](int pick) __attribute__((always_inline)) {
            if (pick == kMagnified) {
                return SampleLevelHalves<Address>(view.level[0], s.magLinear, u, v);
            }
            const auto near = SampleLevelHalves<Address>(view.level[pick], s.minLinear, u, v);
            if (!s.mipLinear || pick == last) return near;
            return LerpHalves(near,
                              SampleLevelHalves<Address>(view.level[pick + 1], s.minLinear, u, v),
                              fraction);
        };
        // Mostly every lane picks alike, and the first way's texels are all there is; otherwise
        // each further way is sampled in turn and its lanes kept.
        auto texels = BlackHalves<Ints>();
        bool first = true;
        int left = (1 << kLanes) - 1;
        for (;;) {
            const Ints same = Equal32(ways, Splat32<Ints>(way));
            const auto sampled = sample(way);
            texels = first ? sampled : SelectHalves(SpreadHalves(same), sampled, texels);
            first = false;
            left &= ~SignBits(FloatBits(same));
            if (!left) break;
            int32_t wayOfLane[kLanes];
            Store(wayOfLane, ways);
            way = wayOfLane[__builtin_ctz(static_cast<unsigned>(left))];
        }
        return texels;
    }
}

}  // namespace

}  // namespace platform::raster

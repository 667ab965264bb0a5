#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/color_lanes.h"
#include "raster/color_tables.h"
#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/texel_lanes.h"

namespace platform::raster {

// The span and line routines of every pixel state, written once for every register width:
// span_routine_set.cpp builds them set by set on SSE2, AVX2 or AVX-512 registers. Everything here
// has internal linkage, so the objects, compiled for different instruction sets, never share a
// compiled function.
namespace {

// The integer register of the same width as Floats.
template <typename Floats>
using IntsOf = decltype(IntsMatching(Floats{}));

// a x b / 255, rounded, for 8-bit channels.
LUMAREN_HOT uint32_t MulChannel(uint32_t a, uint32_t b) {
    const uint32_t p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

LUMAREN_HOT uint32_t Channel(uint32_t rgb, int shift) {
    return (rgb >> shift) & 255;
}

LUMAREN_HOT uint32_t Modulate(uint32_t a, uint32_t b) {
    return (MulChannel(Channel(a, 16), Channel(b, 16)) << 16) |
           (MulChannel(Channel(a, 8), Channel(b, 8)) << 8) |
           MulChannel(Channel(a, 0), Channel(b, 0));
}

// Per-channel sum saturating at 255: the carries of 9-bit sums mark the channels to fill.
LUMAREN_HOT uint32_t AddSaturate(uint32_t a, uint32_t b) {
    const uint32_t rb = (a & 0xFF00FF) + (b & 0xFF00FF);
    const uint32_t g = (a & 0xFF00) + (b & 0xFF00);
    const uint32_t carry = (rb & 0x1000100) | (g & 0x10000);
    return (rb & 0xFF00FF) | (g & 0xFF00) | (carry - (carry >> 8));
}

LUMAREN_HOT uint32_t BlendWeight(uint32_t factor, uint32_t src, uint32_t dest) {
    switch (factor) {
        case BlendOne:
            return 255;
        case BlendSrcColor:
            return src;
        case BlendDestColor:
            return dest;
        default:
            return 0;
    }
}

// source x srcBlend + target x destBlend, per channel, saturating at 255.
LUMAREN_HOT uint32_t GeneralBlend(const PixelState& s, uint32_t src, uint32_t dest) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = Channel(src, shift);
        const uint32_t dc = Channel(dest, shift);
        const uint32_t sum = MulChannel(sc, BlendWeight(s.srcBlend, sc, dc)) +
                             MulChannel(dc, BlendWeight(s.destBlend, sc, dc));
        out |= std::min(sum, 255u) << shift;
    }
    return out;
}

template <BlendMode Blend>
LUMAREN_HOT uint32_t BlendPixel(const PixelState& s, uint32_t src, uint32_t dest) {
    if constexpr (Blend == BlendMode::Add) {
        return AddSaturate(src, dest);
    } else if constexpr (Blend == BlendMode::TwiceProduct) {
        const uint32_t product = Modulate(src, dest);
        return AddSaturate(product, product);
    } else {
        return GeneralBlend(s, src, dest);
    }
}

// Each pixel's QuantizeBias over its four channels (SpreadHalves) for a register that starts at
// a column x on a row y, by dither (0 without, 1 with), y & 3 and x & 3: the low and the high
// half of one block, which every block repeats, as the dither repeats every four pixels.
struct SpreadQuantizeBiases {
    int16_t words[2][4][4][2][8];
};

constexpr SpreadQuantizeBiases MakeSpreadQuantizeBiases() {
    SpreadQuantizeBiases table{};
    for (int dither = 0; dither < 2; ++dither) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                for (int pixel = 0; pixel < 4; ++pixel) {
                    const uint32_t row = dither ? kDitherRows[y][(x + pixel) & 3] : kNoDither;
                    for (int channel = 0; channel < 4; ++channel) {
                        table.words[dither][y][x][pixel / 2][(pixel % 2) * 4 + channel] =
                            static_cast<int16_t>(QuantizeBias(row));
                    }
                }
            }
        }
    }
    return table;
}

constexpr SpreadQuantizeBiases kSpreadQuantizeBiases = MakeSpreadQuantizeBiases();

template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> LoadSpreadBiases(const int16_t (&halves)[2][8]) {
    return {LoadIntoEveryBlock<Ints>(halves[0]), LoadIntoEveryBlock<Ints>(halves[1])};
}

LUMAREN_HOT uint32_t ToChannel(float value) {
    const float clamped = std::max(0.0f, std::min(255.0f, value));
    return static_cast<uint32_t>(clamped + 0.5f);
}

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

LUMAREN_HOT uint32_t Diffuse(const PixelState& s, const PixelCursor& c) {
    if (s.constantDiffuse) return s.diffuse;
    return (ToChannel(c.r) << 16) | (ToChannel(c.g) << 8) | ToChannel(c.b);
}

template <bool Textured, uint32_t Address, bool Lod, ColorMode Color>
LUMAREN_HOT uint32_t PixelColor(const PixelState& s, const PixelCursor& c, const TexelSpot& spot) {
    if constexpr (!Textured) {
        return Diffuse(s, c);
    } else if constexpr (Color == ColorMode::Texture) {
        return SampleTexture<Address, Lod>(s, spot);
    } else if constexpr (Color == ColorMode::TextureTimesDiffuse) {
        return Modulate(SampleTexture<Address, Lod>(s, spot), Diffuse(s, c));
    } else {
        const uint32_t diffuse = Diffuse(s, c);
        const uint32_t texel = SampleTexture<Address, Lod>(s, spot);
        const uint32_t arg1 = s.arg1Texture ? texel : diffuse;
        if (!s.modulate) return arg1;
        return Modulate(arg1, s.arg2Texture ? texel : diffuse);
    }
}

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

// Whether a state's colour operation and blend have a form on lanes below.
template <bool Textured, ColorMode Color, BlendMode Blend>
constexpr bool kLaneShading = (Textured && Color != ColorMode::General &&
                               Blend != BlendMode::General);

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

// The colour operation on a register's texels.
template <ColorMode Color, typename Ints>
LUMAREN_HOT ChannelHalves<Ints> ColorOfTexels(const PixelState& s,
                                              const ChannelHalves<Ints>& texels) {
    if constexpr (Color == ColorMode::TextureTimesDiffuse) {
        return ModulateHalves(texels, ChannelHalvesOf(Splat32<Ints>(static_cast<int>(s.diffuse))));
    } else {
        return texels;
    }
}

// The lanes whose colour is black, where adding it leaves the target as it is.
template <typename Ints>
LUMAREN_HOT Ints BlackLanes(const ChannelHalves<Ints>& color) {
    return Equal32(PackHalves(color), Splat32<Ints>(0));
}

// A register's colours blended with the target's pixels under them (565 values on the lanes).
template <BlendMode Blend, typename Ints>
LUMAREN_HOT ChannelHalves<Ints> BlendHalves(const ChannelHalves<Ints>& color, Ints targetPixels) {
    if constexpr (Blend == BlendMode::Add) {
        return AddSaturateHalves(color, ChannelHalvesOf(Expand565Lanes(targetPixels)));
    } else if constexpr (Blend == BlendMode::TwiceProduct) {
        const ChannelHalves<Ints> product =
            ModulateHalves(color, ChannelHalvesOf(Expand565Lanes(targetPixels)));
        return AddSaturateHalves(product, product);
    } else {
        return color;
    }
}

// The colour operation, blend and writes of a register of pixels from their texels; `failed`
// marks the lanes that failed the depth test, `quantizeBiases` holds each lane's dither over
// its channels.
template <typename DepthType, ColorMode Color, BlendMode Blend, typename Ints>
LUMAREN_HOT void ShadeLanes(const PixelState& s, uint16_t* target, DepthType* depth, Ints failed,
                            Ints z, const ChannelHalves<Ints>& texels,
                            const ChannelHalves<Ints>& quantizeBiases) {
    if (s.depthWrite) StoreMaskedLanes(depth, z, failed);
    ChannelHalves<Ints> color = ColorOfTexels<Color>(s, texels);
    Ints keep = failed;
    if constexpr (Blend == BlendMode::Add) {
        // Adding black leaves the target as it is, which spares most of the work where a
        // dynamic light does not reach.
        keep = Or(keep, BlackLanes(color));
        if (AllSet(keep)) return;
    }
    if constexpr (Blend != BlendMode::None) {
        color = BlendHalves<Blend>(color, LoadPixels<Ints>(target));
    }
    StorePixelsMasked(target, Quantize565Halves(color, quantizeBiases), keep);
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

template <typename Floats, typename DepthType, bool Textured, uint32_t Address, bool Lod,
          ColorMode Color, BlendMode Blend>
LUMAREN_HOT void ShadeRows(const PixelState& s, const Gradients& g, const PixelSpan* spans,
                           int spanCount) {
    using Ints = IntsOf<Floats>;
    constexpr int kLanes = kLaneCount<Floats>;
    const ColorTables& t = Tables();
    const bool depthWrite = s.depthWrite;
    const uint32_t bias = s.depthBias;
    // The pixel `at` of `row`, which passed the depth test.
    auto shade = [&](const SpanRow<DepthType>& row, const PixelCursor& at, uint32_t z,
                     const TexelSpot& spot) __attribute__((always_inline)) {
        const int x = at.x;
        if (depthWrite) row.depth[x] = static_cast<DepthType>(z);
        uint32_t color = PixelColor<Textured, Address, Lod, Color>(s, at, spot);
        // Adding black leaves the target as it is (a target pixel converts back to itself),
        // which spares most of the work where a dynamic light does not reach.
        const bool unchanged = Blend == BlendMode::Add && color == 0;
        if (!unchanged) {
            if constexpr (Blend != BlendMode::None) {
                color = BlendPixel<Blend>(s, color, Expand565(row.target[x], t));
            }
            row.target[x] = Quantize565(color, row.dither[x & 3], t);
        }
    };
    // The pixel-by-pixel loop of a span. It serves the rare spans that take no registers, so it
    // stays a call of its own: inlined, its long one-pixel sampling doubles the build time of
    // the files that instantiate these routines.
    auto shadePixels = [&](const PixelCursor& c, int count) __attribute__((noinline)) {
        const SpanRow<DepthType> row = RowOf<DepthType>(s, c.y);
        for (int i = 0; i < count; ++i) {
            const PixelCursor at = CursorAlongSpan(c, g, i);
            uint32_t z = DepthValue(at.z, s.depthScale);
            z = z > bias ? z - bias : 0;
            if (z <= row.depth[at.x]) {
                TexelSpot spot{};
                if constexpr (Textured) spot = SpotOf<Lod>(s, g, at);
                shade(row, at, z, spot);
            }
        }
    };

    // A register of pixels at a time: depth, 1/w and the texture coordinates on lanes; then
    // the colour and writes on lanes too where the state has a form there (ShadeLanes),
    // otherwise each passing pixel on its own. A span shorter than a register takes the
    // register that ends with it, reaching back over pixels of the row that it skips, unless
    // the row's start is too near; that span, the shortest spans, and a diffuse colour that
    // changes along the row take the pixel-by-pixel loop.
    constexpr int kShortestRegisterSpan = 4;
    const Floats scale = SplatFloat<Floats>(s.depthScale);
    const Ints biasLanes = Splat32<Ints>(static_cast<int>(bias));
    Floats scaleU = SplatFloat<Floats>(0.0f), scaleV = scaleU;
    if constexpr (Textured && !Lod) {
        const TextureLevel& level = s.texture->level[0];
        scaleU = SplatFloat<Floats>(TexelScale(level.width, s.magLinear));
        scaleV = SplatFloat<Floats>(TexelScale(level.height, s.magLinear));
    }
    const auto& quantizeBiases = kSpreadQuantizeBiases.words[s.dither ? 1 : 0];
    // A register of pixels up to their texels: its span and row, where it starts, the lanes
    // that passed the depth test (and were not skipped), the depth values, and w, u, v and the
    // level of detail where a lane passed.
    struct Register {
        const PixelSpan* span;
        SpanRow<DepthType> row;
        int x;
        int passed;
        Ints failed, z;
        Floats w, u, v, lod;
    };
    // Fills `r` with the register of pixels from index i of `span` on; `skip` marks lanes to
    // leave alone. It fills the register in place: a register returned and copied would be
    // read back whole right after its fields were stored one by one, which stalls.
    auto prepare = [&](const PixelSpan& span, const SpanRow<DepthType>& row, int i, Ints skip,
                       Register& r) __attribute__((always_inline)) {
        const PixelCursor& c = span.start;
        r.span = &span;
        r.row = row;
        r.x = c.x + i;
        const Floats indices =
            Add(LaneIndices<Floats>(), SplatFloat<Floats>(static_cast<float>(i)));
        const Floats zs = ValueLanes(c.z, g.z[0], indices);
        const Floats oows = ValueLanes(c.oow, g.oow[0], indices);
        const Floats uows = ValueLanes(c.uow, g.uow[0], indices);
        const Floats vows = ValueLanes(c.vow, g.vow[0], indices);
        r.z = DepthValueLanes(zs, scale, biasLanes);
        r.failed = Or(skip, Greater32(r.z, LoadDepthLanes<Ints>(row.depth + r.x)));
        r.passed = ~SignBits(FloatBits(r.failed)) & ((1 << kLanes) - 1);
        r.w = r.u = r.v = r.lod = SplatFloat<Floats>(0.0f);
        if constexpr (Textured) {
            if (r.passed) {
                r.w = Div(SplatFloat<Floats>(1.0f), oows);
                r.u = Mul(uows, r.w);
                r.v = Mul(vows, r.w);
                if constexpr (Lod) r.lod = LevelOfDetailLanes(*s.texture, g, r.w, r.u, r.v);
            }
        }
    };
    // The texels, colours and writes of a prepared register.
    auto finish = [&](const Register& r) __attribute__((always_inline)) {
        if (!r.passed) return;
        if constexpr (kLaneShading<Textured, Color, Blend>) {
            ShadeLanes<DepthType, Color, Blend>(
                s, r.row.target + r.x, r.row.depth + r.x, r.failed, r.z,
                SampleTextureHalves<Address, Lod>(s, r.lod, r.u, r.v),
                LoadSpreadBiases<Ints>(quantizeBiases[r.span->start.y & 3][r.x & 3]));
        } else {
            const PixelCursor& c = r.span->start;
            int32_t depths[kLanes];
            Store(depths, r.z);
            TexelSpot spots[kLanes];
            if constexpr (Textured) {
                float w[kLanes], u[kLanes], v[kLanes], lod[kLanes];
                int32_t texelX[kLanes] = {}, texelY[kLanes] = {};
                Store(w, r.w);
                Store(u, r.u);
                Store(v, r.v);
                Store(lod, r.lod);
                if constexpr (!Lod) {
                    Store(texelX, FloorToIntLanes(Mul(r.u, scaleU)));
                    Store(texelY, FloorToIntLanes(Mul(r.v, scaleV)));
                }
                for (int k = 0; k < kLanes; ++k) {
                    spots[k] = {w[k], u[k], v[k], texelX[k], texelY[k], lod[k]};
                }
            }
            for (int k = 0; k < kLanes; ++k) {
                if (r.passed & (1 << k)) {
                    shade(r.row, CursorAlongSpan(c, g, r.x - c.x + k),
                          static_cast<uint32_t>(depths[k]), spots[k]);
                }
            }
        }
    };
    // Registers shaded on lanes go in batches: first the depth tests and coordinates of a
    // few, then their texels and writes, so that the long chain from a pixel's coordinates
    // to its colour runs for several registers at once rather than for one after the other.
    // A batch takes registers from one span after another. No two registers of a batch write
    // the same pixel (the spans share none, and the last register of a span skips the pixels
    // it shares with the one before), so the order changes no pixel.
    constexpr int kBatch = kLaneShading<Textured, Color, Blend> ? 4 : 1;
    Register batch[kBatch];
    int pending = 0;
    auto add = [&](const PixelSpan& span, const SpanRow<DepthType>& row, int i, Ints skip)
        __attribute__((always_inline)) {
        prepare(span, row, i, skip, batch[pending++]);
        if (pending < kBatch) return;
        for (const Register& r : batch) finish(r);
        pending = 0;
    };
    for (int n = 0; n < spanCount; ++n) {
        const PixelSpan& span = spans[n];
        const int count = span.count;
        if (!s.constantDiffuse || count < kShortestRegisterSpan || span.start.x + count < kLanes) {
            shadePixels(span.start, count);
            continue;
        }
        const SpanRow<DepthType> row = RowOf<DepthType>(s, span.start.y);
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) add(span, row, i, Splat32<Ints>(0));
        // The last pixels, fewer than a register: the register that ends with the span, which
        // skips the pixels before them.
        if (i < count) {
            const int done = kLanes - (count - i);
            add(span, row, count - kLanes, LanesBelow<Ints>(done));
        }
    }
    for (int k = 0; k < pending; ++k) finish(batch[k]);
}

template <typename Floats, bool Textured, uint32_t Address, bool Lod, ColorMode Color,
          BlendMode Blend>
void ShadeSpans(const PixelState& s, const Gradients& g, const PixelSpan* spans, int count) {
    // An additive pass that writes no depth changes nothing where it adds black texels only.
    // A short span (a line's pixel, a sliver's row) is cheaper to shade than to prove black;
    // its pixels skip black texels one by one. The spans left are shaded together.
    constexpr int kShortestBlackCheck = 8;
    [[maybe_unused]] PixelSpan left[kMaxSpansPerCall];
    if constexpr (kBlackAddsNothing<Textured, Lod, Color, Blend>) {
        if (!s.depthWrite) {
            int kept = 0;
            for (int n = 0; n < count; ++n) {
                const PixelSpan& span = spans[n];
                if (span.count >= kShortestBlackCheck) {
                    const PixelCursor ends[2] = {span.start,
                                                 CursorAlongSpan(span.start, g, span.count - 1)};
                    if (SpanReadsOnlyBlack<Address>(s, ends)) continue;
                }
                left[kept++] = span;
            }
            spans = left;
            count = kept;
        }
    }
    if (s.depth32) {
        ShadeRows<Floats, uint32_t, Textured, Address, Lod, Color, Blend>(s, g, spans, count);
    } else {
        ShadeRows<Floats, uint16_t, Textured, Address, Lod, Color, Blend>(s, g, spans, count);
    }
}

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

template <typename Floats, bool Textured, uint32_t Address, bool Lod, ColorMode Color,
          BlendMode Blend>
PixelRoutines RoutinesOf() {
    PixelRoutines routines{&ShadeSpans<Floats, Textured, Address, Lod, Color, Blend>, nullptr,
                           nullptr};
    if constexpr (kLaneShading<Textured, Color, Blend>) {
        routines.line = &ShadeLine<Floats, Address, Lod, Color, Blend>;
    }
    if constexpr (kBlackAddsNothing<Textured, Lod, Color, Blend>) {
        routines.changesNothing = &AreaReadsOnlyBlack<Address>;
    }
    return routines;
}

template <typename Floats, bool Textured, uint32_t Address, bool Lod, ColorMode Color>
PixelRoutines ForBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::None:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::None>();
        case BlendMode::Add:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::Add>();
        case BlendMode::TwiceProduct:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::TwiceProduct>();
        default:
            return RoutinesOf<Floats, Textured, Address, Lod, Color, BlendMode::General>();
    }
}

}  // namespace

}  // namespace platform::raster

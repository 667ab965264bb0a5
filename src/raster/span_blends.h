#pragma once

// The blend with the target and the dithered write of the result, one pixel at a time and a
// register at a time.

#include <algorithm>
#include <cstdint>

#include "raster/color_lanes.h"
#include "raster/color_tables.h"
#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/span_colors.h"
#include "raster/span_targets.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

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

// Whether a state's colour operation and blend have a form on lanes below.
template <bool Textured, ColorMode Color, BlendMode Blend>
constexpr bool kLaneShading = (Textured && Color != ColorMode::General &&
                               Blend != BlendMode::General);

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

}  // namespace

}  // namespace platform::raster

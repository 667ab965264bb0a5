#pragma once

#include <cstdint>

#include "raster/color_tables.h"
#include "raster/lane_ops.h"
#include "raster/texture_sampler.h"

namespace platform::raster {

// Several pixels at a time: 0x00RRGGBB colours in the 32-bit lanes of a register (four to a
// 128-bit block), and the colour operations of the pixel pipeline on them with exactly the
// roundings of the one-pixel forms (every 16-bit intermediate below stays under 2^16).

// The channels of lanes 0-1 (Low) or 2-3 (High) of each block as 16-bit values: B, G, R, 0
// per pixel.
template <typename Ints>
LUMAREN_HOT Ints ChannelsLow(Ints colors) {
    return UnpackLow8(colors, Splat32<Ints>(0));
}
template <typename Ints>
LUMAREN_HOT Ints ChannelsHigh(Ints colors) {
    return UnpackHigh8(colors, Splat32<Ints>(0));
}

// Lanes 0-1 (Low) or 2-3 (High) of each block of 32-bit values below 2^15, each repeated over
// the four 16-bit channels of its pixel.
template <typename Ints>
LUMAREN_HOT Ints SpreadLow(Ints values) {
    const Ints words = PackSigned32(values, values);
    const Ints pairs = UnpackLow16(words, words);
    return UnpackLow32(pairs, pairs);
}
template <typename Ints>
LUMAREN_HOT Ints SpreadHigh(Ints values) {
    const Ints words = PackSigned32(values, values);
    const Ints pairs = UnpackLow16(words, words);
    return UnpackHigh32(pairs, pairs);
}

// a x b / 255 rounded, per 16-bit channel of 8-bit values.
template <typename Ints>
LUMAREN_HOT Ints MulChannels(Ints a, Ints b) {
    const Ints p = Add16(MulLow16(a, b), Splat16<Ints>(128));
    return ShiftRight16(Add16(p, ShiftRight16(p, 8)), 8);
}

// A register of colours as 16-bit channels: ChannelsLow in `low`, ChannelsHigh in `high`.
// Colours go from their texels to the target's pixels in this form and are packed only where
// whole colours are compared.
template <typename Ints>
struct ChannelHalves {
    Ints low, high;
};

template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> ChannelHalvesOf(Ints colors) {
    return {ChannelsLow(colors), ChannelsHigh(colors)};
}

template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> BlackHalves() {
    const Ints zero = Splat32<Ints>(0);
    return {zero, zero};
}

// Each lane's value (below 2^15) over its pixel's four channels.
template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> SpreadHalves(Ints values) {
    return {SpreadLow(values), SpreadHigh(values)};
}

// Per channel, a where `mask` (spread as SpreadHalves spreads it) is set and b elsewhere.
template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> SelectHalves(const ChannelHalves<Ints>& mask,
                                             const ChannelHalves<Ints>& a,
                                             const ChannelHalves<Ints>& b) {
    return {Or(And(mask.low, a.low), AndNot(mask.low, b.low)),
            Or(And(mask.high, a.high), AndNot(mask.high, b.high))};
}

template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> ModulateHalves(const ChannelHalves<Ints>& a,
                                               const ChannelHalves<Ints>& b) {
    return {MulChannels(a.low, b.low), MulChannels(a.high, b.high)};
}

// Per-channel sum saturating at 255.
template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> AddSaturateHalves(const ChannelHalves<Ints>& a,
                                                  const ChannelHalves<Ints>& b) {
    const Ints top = Splat16<Ints>(255);
    return {Min16(Add16(a.low, b.low), top), Min16(Add16(a.high, b.high), top)};
}

template <typename Ints>
LUMAREN_HOT Ints PackHalves(const ChannelHalves<Ints>& channels) {
    return PackUnsigned16(channels.low, channels.high);
}

// LerpColor per lane on channels: a and b mixed by f / 256 of b (f below 256, 32-bit lanes).
template <typename Ints>
LUMAREN_HOT ChannelHalves<Ints> LerpHalves(const ChannelHalves<Ints>& a,
                                           const ChannelHalves<Ints>& b, Ints f) {
    const Ints rest = Sub32(Splat32<Ints>(256), f);
    const Ints rounding = Splat16<Ints>(128);
    auto mix = [&rounding](Ints x, Ints xWeight, Ints y, Ints yWeight)
        __attribute__((always_inline)) {
        const Ints sum = Add16(MulLow16(x, xWeight), MulLow16(y, yWeight));
        return ShiftRight16(Add16(sum, rounding), 8);
    };
    return {mix(a.low, SpreadLow(rest), b.low, SpreadLow(f)),
            mix(a.high, SpreadHigh(rest), b.high, SpreadHigh(f))};
}

// v x multiplier + add, per 32-bit lane whose value and result stay below 2^16.
template <typename Ints>
LUMAREN_HOT Ints MulAdd16(Ints v, int multiplier, int add) {
    return Add32(MulLow16(v, Splat32<Ints>(multiplier)), Splat32<Ints>(add));
}

// Expand565 per lane (pixels in the low 16 bits): (i x 255 + 15) / 31 for 5 bits and
// (i x 255 + 31) / 63 for 6 bits, as multiply-add-shifts that give the same values for every i.
template <typename Ints>
LUMAREN_HOT Ints Expand565Lanes(Ints pixels) {
    const Ints r = ShiftRight32(pixels, 11);
    const Ints g = And(ShiftRight32(pixels, 5), Splat32<Ints>(63));
    const Ints b = And(pixels, Splat32<Ints>(31));
    const Ints r8 = ShiftRight32(MulAdd16(r, 527, 23), 6);
    const Ints g8 = ShiftRight32(MulAdd16(g, 259, 33), 6);
    const Ints b8 = ShiftRight32(MulAdd16(b, 527, 23), 6);
    return Or(Or(ShiftLeft32(r8, 16), ShiftLeft32(g8, 8)), b8);
}

// x / 255 rounded down, per 16-bit value x below 65280.
template <typename Ints>
LUMAREN_HOT Ints DivideBy255(Ints x) {
    const Ints up = Add16(x, Splat16<Ints>(1));
    return ShiftRight16(Add16(up, ShiftRight16(x, 8)), 8);
}

// Quantize565 per lane, with each lane's QuantizeBias over its channels (SpreadHalves): each
// 16-bit channel times its top step, plus the bias, divided by 255 (the largest sums stay far
// below 2^16, and never reach past the top step), then the three steps moved to their places
// and summed.
template <typename Ints>
LUMAREN_HOT Ints Quantize565Halves(const ChannelHalves<Ints>& colors,
                                   const ChannelHalves<Ints>& biases) {
    // Per pixel's B, G, R and unused channel.
    const Ints tops = Splat64<Ints>(31 | (63 << 16) | (int64_t{31} << 32));
    const Ints places = Splat64<Ints>(1 | (32 << 16) | (int64_t{2048} << 32));
    auto steps = [&](Ints channels, Ints bias) __attribute__((always_inline)) {
        return MulAddPairs16(DivideBy255(Add16(MulLow16(channels, tops), bias)), places);
    };
    return AddNeighbours32(steps(colors.low, biases.low), steps(colors.high, biases.high));
}

}  // namespace platform::raster

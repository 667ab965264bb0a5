#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "platform/color_tables.h"
#include "platform/texture_sampler.h"

namespace platform::raster {

// Four pixels at a time: 0x00RRGGBB colours in the 32-bit lanes of a register, and the colour
// operations of the pixel pipeline on them with exactly the roundings of the one-pixel forms
// (every 16-bit intermediate below stays under 2^16).

// The channels of lanes 0-1 (Low) or 2-3 (High) as 16-bit values: B, G, R, 0 per pixel.
LUMAREN_HOT __m128i ChannelsLow(__m128i colors) {
    return _mm_unpacklo_epi8(colors, _mm_setzero_si128());
}
LUMAREN_HOT __m128i ChannelsHigh(__m128i colors) {
    return _mm_unpackhi_epi8(colors, _mm_setzero_si128());
}

// Lanes 0-1 (Low) or 2-3 (High) of four 32-bit values below 2^15, each repeated over the four
// 16-bit channels of its pixel.
LUMAREN_HOT __m128i SpreadLow(__m128i values) {
    const __m128i words = _mm_packs_epi32(values, values);
    const __m128i pairs = _mm_unpacklo_epi16(words, words);
    return _mm_unpacklo_epi32(pairs, pairs);
}
LUMAREN_HOT __m128i SpreadHigh(__m128i values) {
    const __m128i words = _mm_packs_epi32(values, values);
    const __m128i pairs = _mm_unpacklo_epi16(words, words);
    return _mm_unpackhi_epi32(pairs, pairs);
}

// a x b / 255 rounded, per 16-bit channel of 8-bit values.
LUMAREN_HOT __m128i MulChannels(__m128i a, __m128i b) {
    const __m128i p = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(p, _mm_srli_epi16(p, 8)), 8);
}

LUMAREN_HOT __m128i Modulate4(__m128i a, __m128i b) {
    return _mm_packus_epi16(MulChannels(ChannelsLow(a), ChannelsLow(b)),
                            MulChannels(ChannelsHigh(a), ChannelsHigh(b)));
}

// Per-channel sum saturating at 255.
LUMAREN_HOT __m128i AddSaturate4(__m128i a, __m128i b) {
    return _mm_adds_epu8(a, b);
}

// Channels times weights summed with rounding and divided by 256, for the 16-bit channels of
// two pixels; the weights of each pixel sum to 256 at most.
LUMAREN_HOT __m128i WeightedChannels(__m128i c0, __m128i w0, __m128i c1, __m128i w1, __m128i c2,
                                     __m128i w2, __m128i c3, __m128i w3) {
    __m128i sum = _mm_add_epi16(_mm_mullo_epi16(c0, w0), _mm_set1_epi16(128));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(c1, w1));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(c2, w2));
    sum = _mm_add_epi16(sum, _mm_mullo_epi16(c3, w3));
    return _mm_srli_epi16(sum, 8);
}

// WeightedSum per lane: four colours mixed by 8-bit weights (32-bit lanes) that sum to 256.
LUMAREN_HOT __m128i WeightedSum4(__m128i c00, __m128i c01, __m128i c10, __m128i c11, __m128i w00,
                                 __m128i w01, __m128i w10, __m128i w11) {
    const __m128i low = WeightedChannels(ChannelsLow(c00), SpreadLow(w00), ChannelsLow(c01),
                                         SpreadLow(w01), ChannelsLow(c10), SpreadLow(w10),
                                         ChannelsLow(c11), SpreadLow(w11));
    const __m128i high = WeightedChannels(ChannelsHigh(c00), SpreadHigh(w00), ChannelsHigh(c01),
                                          SpreadHigh(w01), ChannelsHigh(c10), SpreadHigh(w10),
                                          ChannelsHigh(c11), SpreadHigh(w11));
    return _mm_packus_epi16(low, high);
}

// LerpColor per lane: a and b mixed by f / 256 of b (f below 256, 32-bit lanes).
LUMAREN_HOT __m128i LerpColor4(__m128i a, __m128i b, __m128i f) {
    const __m128i rest = _mm_sub_epi32(_mm_set1_epi32(256), f);
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = WeightedChannels(ChannelsLow(a), SpreadLow(rest), ChannelsLow(b),
                                         SpreadLow(f), zero, zero, zero, zero);
    const __m128i high = WeightedChannels(ChannelsHigh(a), SpreadHigh(rest), ChannelsHigh(b),
                                          SpreadHigh(f), zero, zero, zero, zero);
    return _mm_packus_epi16(low, high);
}

// The low 16 bits of each 32-bit lane, gathered into the low 64 bits.
LUMAREN_HOT __m128i PackLow16(__m128i values) {
    values = _mm_shufflelo_epi16(values, _MM_SHUFFLE(3, 1, 2, 0));
    values = _mm_shufflehi_epi16(values, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_shuffle_epi32(values, _MM_SHUFFLE(3, 1, 2, 0));
}

// Four 16-bit pixels from memory, one per 32-bit lane.
LUMAREN_HOT __m128i LoadPixels4(const uint16_t* pixels) {
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels)),
                              _mm_setzero_si128());
}

// v x multiplier + add, per 32-bit lane whose value and result stay below 2^16.
LUMAREN_HOT __m128i MulAdd16(__m128i v, int multiplier, int add) {
    return _mm_add_epi32(_mm_mullo_epi16(v, _mm_set1_epi32(multiplier)), _mm_set1_epi32(add));
}

// Expand565 per lane (pixels in the low 16 bits): (i x 255 + 15) / 31 for 5 bits and
// (i x 255 + 31) / 63 for 6 bits, as multiply-add-shifts that give the same values for every i.
LUMAREN_HOT __m128i Expand565x4(__m128i pixels) {
    const __m128i r = _mm_srli_epi32(pixels, 11);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(pixels, 5), _mm_set1_epi32(63));
    const __m128i b = _mm_and_si128(pixels, _mm_set1_epi32(31));
    const __m128i r8 = _mm_srli_epi32(MulAdd16(r, 527, 23), 6);
    const __m128i g8 = _mm_srli_epi32(MulAdd16(g, 259, 33), 6);
    const __m128i b8 = _mm_srli_epi32(MulAdd16(b, 527, 23), 6);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r8, 16), _mm_slli_epi32(g8, 8)), b8);
}

// x / 255 rounded down, for x below 65535.
LUMAREN_HOT __m128i DivideBy255(__m128i x) {
    const __m128i up = _mm_add_epi32(x, _mm_set1_epi32(1));
    return _mm_srli_epi32(_mm_add_epi32(up, _mm_srli_epi32(x, 8)), 8);
}

// Quantize565 per lane, with each lane's QuantizeBias (the largest sums stay far below 2^16,
// and never reach past the top step).
LUMAREN_HOT __m128i Quantize565x4(__m128i colors, __m128i bias) {
    const __m128i mask = _mm_set1_epi32(255);
    const __m128i r = _mm_srli_epi32(colors, 16);
    const __m128i g = _mm_and_si128(_mm_srli_epi32(colors, 8), mask);
    const __m128i b = _mm_and_si128(colors, mask);
    auto quantize = [bias](__m128i channel, int top) __attribute__((always_inline)) {
        return DivideBy255(
            _mm_add_epi32(_mm_mullo_epi16(channel, _mm_set1_epi32(top)), bias));
    };
    return _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(quantize(r, 31), 11), _mm_slli_epi32(quantize(g, 63), 5)),
        quantize(b, 31));
}

}  // namespace platform::raster

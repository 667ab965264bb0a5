#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "platform/color_lanes.h"
#include "platform/texture_sampler.h"

namespace platform::raster {

// The samplers of texture_sampler.h for four pixels at a time: positions and weights on SSE2
// lanes, one texel load per pixel and corner, the same texels and roundings as one pixel at a
// time.

// FloorToInt per lane, with the same clamp (NaN included) and rounding.
LUMAREN_HOT __m128i FloorToInt4(__m128 x) {
    const __m128 limit = _mm_set1_ps(kTexelLimit);
    x = _mm_max_ps(_mm_min_ps(x, limit), _mm_sub_ps(_mm_setzero_ps(), limit));
    const __m128i i = _mm_cvttps_epi32(x);
    const __m128 below = _mm_cmplt_ps(x, _mm_cvtepi32_ps(i));
    return _mm_add_epi32(i, _mm_castps_si128(below));
}

// AddressTexel per lane.
template <uint32_t Address>
LUMAREN_HOT __m128i AddressLanes(__m128i i, int size, int mask) {
    if constexpr (Address == AddressClamp) {
        const __m128i top = _mm_set1_epi32(size - 1);
        i = _mm_and_si128(i, _mm_cmpgt_epi32(i, _mm_setzero_si128()));
        const __m128i over = _mm_cmpgt_epi32(i, top);
        return _mm_or_si128(_mm_andnot_si128(over, i), _mm_and_si128(over, top));
    } else {
        if (mask) return _mm_and_si128(i, _mm_set1_epi32(mask));
        alignas(16) int32_t lanes[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), i);
        for (int32_t& lane : lanes) lane = AddressTexel<Address>(lane, size, 0);
        return _mm_load_si128(reinterpret_cast<const __m128i*>(lanes));
    }
}

// y x width + x per lane: the index of a texel in its level (sizes stay below 2^16, so the
// 16-bit multiplies give the whole product).
LUMAREN_HOT __m128i TexelIndices(const TextureLevel& level, __m128i x, __m128i y) {
    const __m128i width = _mm_set1_epi32(level.width);
    const __m128i low = _mm_mullo_epi16(y, width);
    const __m128i high = _mm_slli_epi32(_mm_mulhi_epu16(y, width), 16);
    return _mm_add_epi32(_mm_or_si128(low, high), x);
}

// The texels at the indices of the lanes.
LUMAREN_HOT __m128i LoadTexels4(const TextureLevel& level, __m128i indices) {
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), indices);
    const uint32_t* texels = level.texels;
    return _mm_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                          static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]));
}

// SamplePointAt per lane, at floored texel positions.
template <uint32_t Address>
LUMAREN_HOT __m128i SamplePoint4(const TextureLevel& level, __m128i tx, __m128i ty) {
    return LoadTexels4(level,
                       TexelIndices(level, AddressLanes<Address>(tx, level.width, level.widthMask),
                                    AddressLanes<Address>(ty, level.height, level.heightMask)));
}

// For pixels 0 and 1 ([0], [1]) and 2 and 3 ([2], [3]): a pixel's left weight over its four
// 16-bit channels, then its right weight over four more.
LUMAREN_HOT void SpreadPairWeights(__m128i left, __m128i right, __m128i (&out)[4]) {
    const __m128i words =
        _mm_packs_epi32(_mm_unpacklo_epi32(left, right), _mm_unpackhi_epi32(left, right));
    const __m128i low = _mm_unpacklo_epi16(words, words);
    const __m128i high = _mm_unpackhi_epi16(words, words);
    out[0] = _mm_unpacklo_epi32(low, low);
    out[1] = _mm_unpackhi_epi32(low, low);
    out[2] = _mm_unpacklo_epi32(high, high);
    out[3] = _mm_unpackhi_epi32(high, high);
}

// WeightedSum per lane when each pixel's two columns are neighbours in memory: one 64-bit
// load per pixel and row, at the indices of the left texels of the top and bottom rows.
LUMAREN_HOT __m128i WeightedSumOfPairs(const TextureLevel& level, __m128i top, __m128i bottom,
                                       __m128i w00, __m128i w01, __m128i w10, __m128i w11) {
    alignas(16) int32_t at[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), top);
    _mm_store_si128(reinterpret_cast<__m128i*>(at + 4), bottom);
    // Two pixels' pairs in the low and high halves of a register.
    auto pairs = [&level](int32_t first, int32_t second) __attribute__((always_inline)) {
        const __m128i low =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(level.texels + first));
        return _mm_castpd_si128(_mm_loadh_pd(
            _mm_castsi128_pd(low), reinterpret_cast<const double*>(level.texels + second)));
    };
    const __m128i top01 = pairs(at[0], at[1]);
    const __m128i top23 = pairs(at[2], at[3]);
    const __m128i bottom01 = pairs(at[4], at[5]);
    const __m128i bottom23 = pairs(at[6], at[7]);
    __m128i topWeights[4], bottomWeights[4];
    SpreadPairWeights(w00, w01, topWeights);
    SpreadPairWeights(w10, w11, bottomWeights);
    // Per pixel: the left and right halves of the weighted channels, summed at the end.
    auto pixel = [&](__m128i topChannels, __m128i bottomChannels, int k)
                     __attribute__((always_inline)) {
        return _mm_add_epi16(_mm_mullo_epi16(topChannels, topWeights[k]),
                             _mm_mullo_epi16(bottomChannels, bottomWeights[k]));
    };
    const __m128i p0 = pixel(ChannelsLow(top01), ChannelsLow(bottom01), 0);
    const __m128i p1 = pixel(ChannelsHigh(top01), ChannelsHigh(bottom01), 1);
    const __m128i p2 = pixel(ChannelsLow(top23), ChannelsLow(bottom23), 2);
    const __m128i p3 = pixel(ChannelsHigh(top23), ChannelsHigh(bottom23), 3);
    const __m128i rounding = _mm_set1_epi16(128);
    auto sum = [&rounding](__m128i a, __m128i b) __attribute__((always_inline)) {
        const __m128i halves = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
        return _mm_srli_epi16(_mm_add_epi16(halves, rounding), 8);
    };
    return _mm_packus_epi16(sum(p0, p1), sum(p2, p3));
}

// SampleBilinearAt per lane, at floored positions in 1/256 texel.
template <uint32_t Address>
LUMAREN_HOT __m128i SampleBilinear4(const TextureLevel& level, __m128i fx, __m128i fy) {
    const __m128i half = _mm_set1_epi32(128);
    const __m128i fraction = _mm_set1_epi32(255);
    const __m128i one = _mm_set1_epi32(1);
    fx = _mm_sub_epi32(fx, half);
    fy = _mm_sub_epi32(fy, half);
    const __m128i ax = _mm_and_si128(fx, fraction);
    const __m128i ay = _mm_and_si128(fy, fraction);
    const __m128i ix = _mm_srai_epi32(fx, 8);
    const __m128i iy = _mm_srai_epi32(fy, 8);
    // ax x ay stays below 2^16, so the 16-bit multiply of the low halves is exact.
    const __m128i w11 = _mm_srli_epi32(_mm_mullo_epi16(ax, ay), 8);
    const __m128i w01 = _mm_sub_epi32(ax, w11);
    const __m128i w10 = _mm_sub_epi32(ay, w11);
    const __m128i w00 =
        _mm_add_epi32(_mm_sub_epi32(_mm_set1_epi32(256), _mm_add_epi32(ax, ay)), w11);
    // Away from the edges and the wrap seam addressing moves no texel, and the right column
    // and the bottom row follow the left and top ones.
    const __m128i before = _mm_set1_epi32(-1);
    const __m128i inside = _mm_and_si128(
        _mm_and_si128(_mm_cmpgt_epi32(ix, before), _mm_cmpgt_epi32(iy, before)),
        _mm_and_si128(_mm_cmpgt_epi32(_mm_set1_epi32(level.width - 1), ix),
                      _mm_cmpgt_epi32(_mm_set1_epi32(level.height - 1), iy)));
    if (_mm_movemask_epi8(inside) == 0xFFFF) {
        const __m128i top = TexelIndices(level, ix, iy);
        return WeightedSumOfPairs(level, top, _mm_add_epi32(top, _mm_set1_epi32(level.width)),
                                  w00, w01, w10, w11);
    }
    const __m128i x0 = AddressLanes<Address>(ix, level.width, level.widthMask);
    const __m128i y0 = AddressLanes<Address>(iy, level.height, level.heightMask);
    const __m128i top = TexelIndices(level, x0, y0);
    const __m128i x1 = AddressLanes<Address>(_mm_add_epi32(ix, one), level.width, level.widthMask);
    const __m128i y1 =
        AddressLanes<Address>(_mm_add_epi32(iy, one), level.height, level.heightMask);
    const __m128i bottom = TexelIndices(level, x0, y1);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(x1, _mm_add_epi32(x0, one))) == 0xFFFF) {
        return WeightedSumOfPairs(level, top, bottom, w00, w01, w10, w11);
    }
    const __m128i right = _mm_sub_epi32(x1, x0);
    return WeightedSum4(LoadTexels4(level, top), LoadTexels4(level, _mm_add_epi32(top, right)),
                        LoadTexels4(level, bottom),
                        LoadTexels4(level, _mm_add_epi32(bottom, right)), w00, w01, w10, w11);
}

// The floored sampler position on a level for coordinates u, v: whole texels for point
// sampling, 1/256 texel for bilinear weights.
LUMAREN_HOT __m128i TexelPositions4(__m128 coordinates, int size, bool linear) {
    return FloorToInt4(_mm_mul_ps(coordinates, _mm_set1_ps(TexelScale(size, linear))));
}

template <uint32_t Address>
LUMAREN_HOT __m128i SampleLevel4(const TextureLevel& level, bool linear, __m128 u, __m128 v) {
    const __m128i x = TexelPositions4(u, level.width, linear);
    const __m128i y = TexelPositions4(v, level.height, linear);
    return linear ? SampleBilinear4<Address>(level, x, y) : SamplePoint4<Address>(level, x, y);
}

}  // namespace platform::raster

#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "raster/texture_sampler.h"

namespace platform::raster {

// The registers the pixel lanes work in and the operations on them, overloaded on the register
// type so that the colour, texel and span code is written once for every register width.
// Pixels sit one per 32-bit lane, four to a 128-bit block; a wider register holds several
// blocks side by side, and every pack, unpack and shuffle works inside its block, so the
// per-block arithmetic is the same at every width. This file holds the SSE2 forms (one block);
// lane_ops_avx2.h adds the two-block forms and lane_ops_avx512.h the four-block ones, and each
// must be included before the lane code that should use them.

// The integer register of the same width as a float register (declared only, for IntsOf in
// the lane code).
__m128i IntsMatching(__m128);

template <typename Lanes>
constexpr int kLaneCount = static_cast<int>(sizeof(Lanes) / 4);

template <typename Ints>
Ints Splat32(int value);
template <>
LUMAREN_HOT __m128i Splat32<__m128i>(int value) {
    return _mm_set1_epi32(value);
}
template <typename Ints>
Ints Splat16(int value);
template <>
LUMAREN_HOT __m128i Splat16<__m128i>(int value) {
    return _mm_set1_epi16(static_cast<int16_t>(value));
}
// The same 64 bits in every 64-bit lane.
template <typename Ints>
Ints Splat64(int64_t value);
template <>
LUMAREN_HOT __m128i Splat64<__m128i>(int64_t value) {
    return _mm_set1_epi64x(value);
}
template <typename Floats>
Floats SplatFloat(float value);
template <>
LUMAREN_HOT __m128 SplatFloat<__m128>(float value) {
    return _mm_set1_ps(value);
}

// Integer lanes.
LUMAREN_HOT __m128i Add32(__m128i a, __m128i b) {
    return _mm_add_epi32(a, b);
}
LUMAREN_HOT __m128i Sub32(__m128i a, __m128i b) {
    return _mm_sub_epi32(a, b);
}
LUMAREN_HOT __m128i Add16(__m128i a, __m128i b) {
    return _mm_add_epi16(a, b);
}
LUMAREN_HOT __m128i MulLow16(__m128i a, __m128i b) {
    return _mm_mullo_epi16(a, b);
}
// Products of 32-bit lanes whose values stay below 2^16, whole to 32 bits (SSE2 has no 32-bit
// multiply, so the two 16-bit halves of each product are put together).
LUMAREN_HOT __m128i MulSmall32(__m128i a, __m128i b) {
    return _mm_or_si128(_mm_mullo_epi16(a, b), _mm_slli_epi32(_mm_mulhi_epu16(a, b), 16));
}
// Products of neighbouring signed 16-bit values, summed in pairs into 32-bit lanes.
LUMAREN_HOT __m128i MulAddPairs16(__m128i a, __m128i b) {
    return _mm_madd_epi16(a, b);
}
// Sums of neighbouring 32-bit lanes, in each block a's two sums and then b's.
LUMAREN_HOT __m128i AddNeighbours32(__m128i a, __m128i b) {
    const __m128 even =
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    const __m128 odd =
        _mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm_add_epi32(_mm_castps_si128(even), _mm_castps_si128(odd));
}
// The smaller of signed 16-bit values.
LUMAREN_HOT __m128i Min16(__m128i a, __m128i b) {
    return _mm_min_epi16(a, b);
}
LUMAREN_HOT __m128i And(__m128i a, __m128i b) {
    return _mm_and_si128(a, b);
}
LUMAREN_HOT __m128i Or(__m128i a, __m128i b) {
    return _mm_or_si128(a, b);
}
// ~a & b
LUMAREN_HOT __m128i AndNot(__m128i a, __m128i b) {
    return _mm_andnot_si128(a, b);
}
LUMAREN_HOT __m128i Greater32(__m128i a, __m128i b) {
    return _mm_cmpgt_epi32(a, b);
}
LUMAREN_HOT __m128i Equal32(__m128i a, __m128i b) {
    return _mm_cmpeq_epi32(a, b);
}
LUMAREN_HOT __m128i ShiftRight32(__m128i a, int n) {
    return _mm_srli_epi32(a, n);
}
LUMAREN_HOT __m128i ShiftRightSigned32(__m128i a, int n) {
    return _mm_srai_epi32(a, n);
}
LUMAREN_HOT __m128i ShiftLeft32(__m128i a, int n) {
    return _mm_slli_epi32(a, n);
}
LUMAREN_HOT __m128i ShiftRight16(__m128i a, int n) {
    return _mm_srli_epi16(a, n);
}
LUMAREN_HOT __m128i PackSigned32(__m128i a, __m128i b) {
    return _mm_packs_epi32(a, b);
}
// 32-bit lanes from 0 to 65535 as 16-bit values, a's then b's in each block (SSE2 has only the
// signed pack, so the values are moved into its range and back).
LUMAREN_HOT __m128i PackUnsigned32(__m128i a, __m128i b) {
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(a, half), _mm_sub_epi32(b, half));
    return _mm_xor_si128(packed, _mm_set1_epi16(-32768));
}
LUMAREN_HOT __m128i PackUnsigned16(__m128i a, __m128i b) {
    return _mm_packus_epi16(a, b);
}
LUMAREN_HOT __m128i UnpackLow8(__m128i a, __m128i b) {
    return _mm_unpacklo_epi8(a, b);
}
LUMAREN_HOT __m128i UnpackHigh8(__m128i a, __m128i b) {
    return _mm_unpackhi_epi8(a, b);
}
LUMAREN_HOT __m128i UnpackLow16(__m128i a, __m128i b) {
    return _mm_unpacklo_epi16(a, b);
}
LUMAREN_HOT __m128i UnpackLow32(__m128i a, __m128i b) {
    return _mm_unpacklo_epi32(a, b);
}
LUMAREN_HOT __m128i UnpackHigh32(__m128i a, __m128i b) {
    return _mm_unpackhi_epi32(a, b);
}
// Lane `Lane` of each block in every lane of its block.
template <int Lane>
LUMAREN_HOT __m128i SpreadLaneOfBlocks(__m128i a) {
    return _mm_shuffle_epi32(a, Lane * 0x55);
}
// Where the bytes of PairChannels come from in a block, for the byte shuffles of the wider
// registers: a texel pair's bytes, left and right alternating, each followed by a zero byte (-1).
template <int Pair>
LUMAREN_HOT __m128i PairChannelOrder() {
    constexpr char b = Pair * 8;
    return _mm_setr_epi8(b, -1, b + 4, -1, b + 1, -1, b + 5, -1, b + 2, -1, b + 6, -1, b + 3, -1,
                         b + 7, -1);
}
// The channels of the texel pair `Pair` of each block (0: lanes 0 and 1, 1: lanes 2 and 3) as
// 16-bit values, the left and right texels' alternating: left B, right B, left G, right G, and
// so on.
template <int Pair>
LUMAREN_HOT __m128i PairChannels(__m128i pairs) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i words =
        Pair == 0 ? _mm_unpacklo_epi8(pairs, zero) : _mm_unpackhi_epi8(pairs, zero);
    return _mm_unpacklo_epi16(words, _mm_unpackhi_epi64(words, words));
}
// Every byte set.
LUMAREN_HOT bool AllSet(__m128i mask) {
    return _mm_movemask_epi8(mask) == 0xFFFF;
}
LUMAREN_HOT int FirstLane(__m128i a) {
    return _mm_cvtsi128_si32(a);
}

// Unaligned loads and stores of whole registers.
template <typename Ints>
Ints LoadInts(const void* from);
template <>
LUMAREN_HOT __m128i LoadInts<__m128i>(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
// The 16 bytes at `from` in every block.
template <typename Ints>
Ints LoadIntoEveryBlock(const void* from);
template <>
LUMAREN_HOT __m128i LoadIntoEveryBlock<__m128i>(const void* from) {
    return _mm_loadu_si128(static_cast<const __m128i*>(from));
}
LUMAREN_HOT void Store(void* to, __m128i a) {
    _mm_storeu_si128(static_cast<__m128i*>(to), a);
}
template <typename Floats>
Floats LoadFloats(const float* from);
template <>
LUMAREN_HOT __m128 LoadFloats<__m128>(const float* from) {
    return _mm_loadu_ps(from);
}
LUMAREN_HOT void Store(float* to, __m128 a) {
    _mm_storeu_ps(to, a);
}

// Float lanes.
LUMAREN_HOT __m128 Add(__m128 a, __m128 b) {
    return _mm_add_ps(a, b);
}
LUMAREN_HOT __m128 Sub(__m128 a, __m128 b) {
    return _mm_sub_ps(a, b);
}
LUMAREN_HOT __m128 Mul(__m128 a, __m128 b) {
    return _mm_mul_ps(a, b);
}
LUMAREN_HOT __m128 Div(__m128 a, __m128 b) {
    return _mm_div_ps(a, b);
}
// minps and maxps: the second operand where either is NaN.
LUMAREN_HOT __m128 Min(__m128 a, __m128 b) {
    return _mm_min_ps(a, b);
}
LUMAREN_HOT __m128 Max(__m128 a, __m128 b) {
    return _mm_max_ps(a, b);
}
LUMAREN_HOT __m128 Greater(__m128 a, __m128 b) {
    return _mm_cmpgt_ps(a, b);
}
LUMAREN_HOT __m128 GreaterOrEqual(__m128 a, __m128 b) {
    return _mm_cmpge_ps(a, b);
}
LUMAREN_HOT __m128 Less(__m128 a, __m128 b) {
    return _mm_cmplt_ps(a, b);
}
LUMAREN_HOT __m128i Truncate(__m128 a) {
    return _mm_cvttps_epi32(a);
}
LUMAREN_HOT __m128 ToFloat(__m128i a) {
    return _mm_cvtepi32_ps(a);
}
LUMAREN_HOT __m128i Bits(__m128 a) {
    return _mm_castps_si128(a);
}
LUMAREN_HOT __m128 FloatBits(__m128i a) {
    return _mm_castsi128_ps(a);
}
// Each lane rounded down to an integer (lanes within the range of 32-bit integers).
LUMAREN_HOT __m128i FloorToInts(__m128 a) {
    const __m128i truncated = Truncate(a);
    return Add32(truncated, Bits(Less(a, ToFloat(truncated))));
}
// One bit per lane, set where the lane's sign bit is.
LUMAREN_HOT int SignBits(__m128 a) {
    return _mm_movemask_ps(a);
}
LUMAREN_HOT float FirstLane(__m128 a) {
    return _mm_cvtss_f32(a);
}

// Pixel memory: 16-bit pixels one per 32-bit lane, and 32-bit values.
template <typename Ints>
Ints LoadPixels(const uint16_t* pixels);
template <>
LUMAREN_HOT __m128i LoadPixels<__m128i>(const uint16_t* pixels) {
    return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels)),
                              _mm_setzero_si128());
}
// Lanes (values below 2^16) into memory where `keep` is clear.
LUMAREN_HOT void StorePixelsMasked(uint16_t* to, __m128i values, __m128i keep) {
    // The low 16 bits of each lane gathered into the low 64 bits.
    auto packLow16 = [](__m128i v) __attribute__((always_inline)) {
        v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
        v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
        return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
    };
    const __m128i before = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(to));
    const __m128i keep16 = _mm_packs_epi32(keep, keep);
    const __m128i merged =
        _mm_or_si128(_mm_and_si128(keep16, before), _mm_andnot_si128(keep16, packLow16(values)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), merged);
}
// texels[at[k]] in lane k.
template <typename Ints>
Ints LoadTexels(const uint32_t* texels, const int32_t* at);
template <>
LUMAREN_HOT __m128i LoadTexels<__m128i>(const uint32_t* texels, const int32_t* at) {
    return _mm_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                          static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]));
}
// The 64-bit texel pairs at texels + indices[k]: those of pixels 0 and 1 of each block (lanes
// 4b and 4b + 1) in the low and high halves of the block of `first`, and those of pixels 2
// and 3 in `second`.
LUMAREN_HOT void LoadPairs(const uint32_t* texels, __m128i indices, __m128i& first,
                           __m128i& second) {
    int32_t at[4];
    Store(at, indices);
    auto pairs = [texels](int32_t low, int32_t high) __attribute__((always_inline)) {
        const __m128i lowPair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + low));
        return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lowPair),
                                             reinterpret_cast<const double*>(texels + high)));
    };
    first = pairs(at[0], at[1]);
    second = pairs(at[2], at[3]);
}
// LoadPairs at the indices and, into the `below` registers, at the indices plus `rowOffset`:
// each index leaves the register once for both rows.
LUMAREN_HOT void LoadPairRows(const uint32_t* texels, __m128i indices, int rowOffset,
                              __m128i& first, __m128i& second, __m128i& firstBelow,
                              __m128i& secondBelow) {
    int32_t at[4];
    Store(at, indices);
    const uint32_t* below = texels + rowOffset;
    auto pairs = [](const uint32_t* row, int32_t low, int32_t high) __attribute__((always_inline)) {
        const __m128i lowPair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + low));
        return _mm_castpd_si128(
            _mm_loadh_pd(_mm_castsi128_pd(lowPair), reinterpret_cast<const double*>(row + high)));
    };
    first = pairs(texels, at[0], at[1]);
    second = pairs(texels, at[2], at[3]);
    firstBelow = pairs(below, at[0], at[1]);
    secondBelow = pairs(below, at[2], at[3]);
}

}  // namespace platform::raster

/*
 * Gives width-generic lane code its 256-bit forms, so one call handles eight 32-bit lanes. Splats
 * and plain loads are chosen by explicit template argument, the other operations by overload on
 * the register type. Comparisons return lanes of all ones or all zeros, which And, AndNot, Or,
 * AllSet and the masked pixel store take directly as masks. Packs, unpacks and shuffles stay
 * inside each 128-bit half, so a pack of two registers does not leave its values in plain lane
 * order. The paired texel loads split their indices into halves and reuse the SSE2 forms.
 */
#pragma once

#include <immintrin.h>

#include <cstdint>

#include "raster/lane_ops.h"

namespace platform::raster {

// The lane operations of lane_ops.h on AVX2 registers: two blocks of four pixels, eight
// pixels at a time. Only code compiled for AVX2 may include this file, and it must come
// before the lane code (color_lanes.h, texel_lanes.h, span_shader.h) so that code sees these
// forms.

__m256i IntsMatching(__m256);

template <>
LUMAREN_HOT __m256i Splat32<__m256i>(int value) {
    return _mm256_set1_epi32(value);
}
template <>
LUMAREN_HOT __m256i Splat16<__m256i>(int value) {
    // The cast keeps the low 16 bits, so 40000 is stored as the bit pattern of -25536.
    return _mm256_set1_epi16(static_cast<int16_t>(value));
}
template <>
LUMAREN_HOT __m256i Splat64<__m256i>(int64_t value) {
    return _mm256_set1_epi64x(value);
}
template <>
LUMAREN_HOT __m256 SplatFloat<__m256>(float value) {
    return _mm256_set1_ps(value);
}

// Integer lanes.
LUMAREN_HOT __m256i Add32(__m256i a, __m256i b) {
    return _mm256_add_epi32(a, b);
}
LUMAREN_HOT __m256i Sub32(__m256i a, __m256i b) {
    return _mm256_sub_epi32(a, b);
}
LUMAREN_HOT __m256i Add16(__m256i a, __m256i b) {
    return _mm256_add_epi16(a, b);
}
LUMAREN_HOT __m256i MulLow16(__m256i a, __m256i b) {
    return _mm256_mullo_epi16(a, b);
}
LUMAREN_HOT __m256i MulSmall32(__m256i a, __m256i b) {
    // The low 32 bits are the whole product while both values stay below 2^16, so this agrees with
    // the SSE2 form within that range.
    return _mm256_mullo_epi32(a, b);
}
LUMAREN_HOT __m256i MulAddPairs16(__m256i a, __m256i b) {
    return _mm256_madd_epi16(a, b);
}
LUMAREN_HOT __m256i AddNeighbours32(__m256i a, __m256i b) {
    // With a = 1..8 and b = 11..18 the result is 3, 7, 23, 27 in the low block and 11, 15, 31, 35
    // in the high one.
    const __m256 even =
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    const __m256 odd =
        _mm256_shuffle_ps(_mm256_castsi256_ps(a), _mm256_castsi256_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_add_epi32(_mm256_castps_si256(even), _mm256_castps_si256(odd));
}
LUMAREN_HOT __m256i Min16(__m256i a, __m256i b) {
    return _mm256_min_epi16(a, b);
}
LUMAREN_HOT __m256i And(__m256i a, __m256i b) {
    return _mm256_and_si256(a, b);
}
LUMAREN_HOT __m256i Or(__m256i a, __m256i b) {
    return _mm256_or_si256(a, b);
}
// ~a & b
LUMAREN_HOT __m256i AndNot(__m256i a, __m256i b) {
    return _mm256_andnot_si256(a, b);
}
// The comparison is signed: a lane holding 0x80000000 counts as the lowest value, not as a large
// one.
LUMAREN_HOT __m256i Greater32(__m256i a, __m256i b) {
    return _mm256_cmpgt_epi32(a, b);
}
LUMAREN_HOT __m256i Equal32(__m256i a, __m256i b) {
    return _mm256_cmpeq_epi32(a, b);
}
LUMAREN_HOT __m256i ShiftRight32(__m256i a, int n) {
    return _mm256_srli_epi32(a, n);
}
// Copies of the sign bit come in from the left, so this rounds down: -5 shifted by 1 gives -3.
LUMAREN_HOT __m256i ShiftRightSigned32(__m256i a, int n) {
    return _mm256_srai_epi32(a, n);
}
LUMAREN_HOT __m256i ShiftLeft32(__m256i a, int n) {
    return _mm256_slli_epi32(a, n);
}
LUMAREN_HOT __m256i ShiftRight16(__m256i a, int n) {
    return _mm256_srli_epi16(a, n);
}
// Each block holds four values of a, then four of b: a0-a3, b0-b3, a4-a7, b4-b7. Values outside
// the signed 16-bit range are clamped, and a mask lane of -1 stays -1.
LUMAREN_HOT __m256i PackSigned32(__m256i a, __m256i b) {
    return _mm256_packs_epi32(a, b);
}
LUMAREN_HOT __m256i PackUnsigned32(__m256i a, __m256i b) {
    return _mm256_packus_epi32(a, b);
}
// The 16-bit inputs are read as signed and clamped to 0..255, so 300 becomes 255 and -5 becomes 0.
LUMAREN_HOT __m256i PackUnsigned16(__m256i a, __m256i b) {
    return _mm256_packus_epi16(a, b);
}
LUMAREN_HOT __m256i UnpackLow8(__m256i a, __m256i b) {
    return _mm256_unpacklo_epi8(a, b);
}
LUMAREN_HOT __m256i UnpackHigh8(__m256i a, __m256i b) {
    return _mm256_unpackhi_epi8(a, b);
}
LUMAREN_HOT __m256i UnpackLow16(__m256i a, __m256i b) {
    return _mm256_unpacklo_epi16(a, b);
}
LUMAREN_HOT __m256i UnpackLow32(__m256i a, __m256i b) {
    return _mm256_unpacklo_epi32(a, b);
}
LUMAREN_HOT __m256i UnpackHigh32(__m256i a, __m256i b) {
    return _mm256_unpackhi_epi32(a, b);
}
template <int Lane>
LUMAREN_HOT __m256i SpreadLaneOfBlocks(__m256i a) {
    // Multiplying by 0x55 repeats the two-bit lane number in all four selector fields; Lane 2
    // gives 0xAA.
    return _mm256_shuffle_epi32(a, Lane * 0x55);
}
// One byte shuffle takes a pair's channels out of their bytes and puts them in their order.
template <int Pair>
LUMAREN_HOT __m256i PairChannels(__m256i pairs) {
    // Shuffle indices count from the start of each block, so the same 16-byte order serves both
    // halves.
    return _mm256_shuffle_epi8(pairs, _mm256_broadcastsi128_si256(PairChannelOrder<Pair>()));
}
LUMAREN_HOT bool AllSet(__m256i mask) {
    // The mask has 32 bits, one per byte, and fills the whole int; all set therefore reads as -1.
    return _mm256_movemask_epi8(mask) == -1;
}
LUMAREN_HOT int FirstLane(__m256i a) {
    return _mm_cvtsi128_si32(_mm256_castsi256_si128(a));
}

template <>
LUMAREN_HOT __m256i LoadInts<__m256i>(const void* from) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(from));
}
template <>
LUMAREN_HOT __m256i LoadIntoEveryBlock<__m256i>(const void* from) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(static_cast<const __m128i*>(from)));
}
LUMAREN_HOT void Store(void* to, __m256i a) {
    _mm256_storeu_si256(static_cast<__m256i*>(to), a);
}
template <>
LUMAREN_HOT __m256 LoadFloats<__m256>(const float* from) {
    return _mm256_loadu_ps(from);
}
LUMAREN_HOT void Store(float* to, __m256 a) {
    _mm256_storeu_ps(to, a);
}

// Float lanes; the comparisons are the ordered ones of SSE (false where either is NaN).
LUMAREN_HOT __m256 Add(__m256 a, __m256 b) {
    return _mm256_add_ps(a, b);
}
LUMAREN_HOT __m256 Sub(__m256 a, __m256 b) {
    return _mm256_sub_ps(a, b);
}
LUMAREN_HOT __m256 Mul(__m256 a, __m256 b) {
    return _mm256_mul_ps(a, b);
}
LUMAREN_HOT __m256 Div(__m256 a, __m256 b) {
    return _mm256_div_ps(a, b);
}
// Operand order matters for NaN: the second operand is returned, so Min(x, limit) turns a NaN x
// into limit.
LUMAREN_HOT __m256 Min(__m256 a, __m256 b) {
    return _mm256_min_ps(a, b);
}
LUMAREN_HOT __m256 Max(__m256 a, __m256 b) {
    return _mm256_max_ps(a, b);
}
LUMAREN_HOT __m256 Greater(__m256 a, __m256 b) {
    return _mm256_cmp_ps(a, b, _CMP_GT_OQ);
}
LUMAREN_HOT __m256 GreaterOrEqual(__m256 a, __m256 b) {
    return _mm256_cmp_ps(a, b, _CMP_GE_OQ);
}
LUMAREN_HOT __m256 Less(__m256 a, __m256 b) {
    return _mm256_cmp_ps(a, b, _CMP_LT_OQ);
}
LUMAREN_HOT __m256i Truncate(__m256 a) {
    return _mm256_cvttps_epi32(a);
}
LUMAREN_HOT __m256i FloorToInts(__m256 a) {
    // Flooring before the conversion makes its truncation exact: -1.5 becomes -2, where Truncate
    // alone gives -1.
    return _mm256_cvttps_epi32(_mm256_floor_ps(a));
}
LUMAREN_HOT __m256 ToFloat(__m256i a) {
    return _mm256_cvtepi32_ps(a);
}
LUMAREN_HOT __m256i Bits(__m256 a) {
    return _mm256_castps_si256(a);
}
LUMAREN_HOT __m256 FloatBits(__m256i a) {
    return _mm256_castsi256_ps(a);
}
// Bit k belongs to lane k, so a comparison result becomes an eight-bit mask, 0xFF when it holds in
// every lane.
LUMAREN_HOT int SignBits(__m256 a) {
    return _mm256_movemask_ps(a);
}
LUMAREN_HOT float FirstLane(__m256 a) {
    return _mm256_cvtss_f32(a);
}

// Pixel memory.
template <>
LUMAREN_HOT __m256i LoadPixels<__m256i>(const uint16_t* pixels) {
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)));
}
LUMAREN_HOT void StorePixelsMasked(uint16_t* to, __m256i values, __m256i keep) {
    // The low 16 bits of each lane, in lane order, in 128 bits.
    auto packLow16 = [](__m256i packed) __attribute__((always_inline)) {
        // The packs below leave lanes 0-3 in 64-bit quarters 0 and 1 and lanes 4-7 in quarters 2
        // and 3. Moving quarter 2 next to quarter 0 makes the low 128 bits run from lane 0 to lane
        // 7.
        return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0)));
    };
    // This pack clamps rather than cuts, so values must be below 2^16 to arrive unchanged.
    const __m128i fresh = packLow16(_mm256_packus_epi32(values, values));
    // The mask needs the signed pack: it keeps -1 as 0xFFFF, while the unsigned one would clamp it
    // to 0 and lose every kept pixel.
    const __m128i keep16 = packLow16(_mm256_packs_epi32(keep, keep));
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i merged =
        _mm_or_si128(_mm_and_si128(keep16, before), _mm_andnot_si128(keep16, fresh));
    // All eight pixels are written, the kept ones with the value just read, so the full 16 bytes
    // must be readable and writable even where `keep` is set.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), merged);
}
template <>
LUMAREN_HOT __m256i LoadTexels<__m256i>(const uint32_t* texels, const int32_t* at) {
    return _mm256_setr_epi32(static_cast<int>(texels[at[0]]), static_cast<int>(texels[at[1]]),
                             static_cast<int>(texels[at[2]]), static_cast<int>(texels[at[3]]),
                             static_cast<int>(texels[at[4]]), static_cast<int>(texels[at[5]]),
                             static_cast<int>(texels[at[6]]), static_cast<int>(texels[at[7]]));
}
LUMAREN_HOT void LoadPairs(const uint32_t* texels, __m256i indices, __m256i& first,
                           __m256i& second) {
    __m128i lowFirst, lowSecond, highFirst, highSecond;
    LoadPairs(texels, _mm256_castsi256_si128(indices), lowFirst, lowSecond);
    LoadPairs(texels, _mm256_extracti128_si256(indices, 1), highFirst, highSecond);
    // The halves are joined block by block: `first` holds the pairs of pixels 0, 1, 4 and 5,
    // `second` those of 2, 3, 6 and 7. Each pair reads the texel at its index and the one after
    // it.
    first = _mm256_setr_m128i(lowFirst, highFirst);
    second = _mm256_setr_m128i(lowSecond, highSecond);
}
LUMAREN_HOT void LoadPairRows(const uint32_t* texels, __m256i indices, int rowOffset,
                              __m256i& first, __m256i& second, __m256i& firstBelow,
                              __m256i& secondBelow) {
    // In each array, entries 0 and 1 are the row at the indices and entries 2 and 3 the row
    // `rowOffset` texels away, matching the output order below.
    __m128i low[4], high[4];
    LoadPairRows(texels, _mm256_castsi256_si128(indices), rowOffset, low[0], low[1], low[2],
                 low[3]);
    LoadPairRows(texels, _mm256_extracti128_si256(indices, 1), rowOffset, high[0], high[1], high[2],
                 high[3]);
    first = _mm256_setr_m128i(low[0], high[0]);
    second = _mm256_setr_m128i(low[1], high[1]);
    firstBelow = _mm256_setr_m128i(low[2], high[2]);
    secondBelow = _mm256_setr_m128i(low[3], high[3]);
}

}  // namespace platform::raster

#pragma once

// GCC 12's AVX-512 intrinsics start their "undefined" registers as copies of themselves, which
// its own uninitialised-use check then reports inside the header.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop

#include <cstdint>

#include "raster/lane_ops.h"
#include "raster/lane_ops_avx2.h"

namespace platform::raster {

// The lane operations of lane_ops.h on AVX-512 registers: four blocks of four pixels, sixteen
// pixels at a time. Only code compiled for AVX-512 (F, BW, DQ and VL) may include this file, and
// it must come before the lane code (color_lanes.h, texel_lanes.h, span_shader.h) so that code
// sees these forms. Comparisons give masks on this width; the forms here widen them back into
// lanes of all bits set or clear, as the narrower widths give them.

__m512i IntsMatching(__m512);

template <>
LUMAREN_HOT __m512i Splat32<__m512i>(int value) {
    return _mm512_set1_epi32(value);
}
template <>
LUMAREN_HOT __m512i Splat16<__m512i>(int value) {
    return _mm512_set1_epi16(static_cast<int16_t>(value));
}
template <>
LUMAREN_HOT __m512i Splat64<__m512i>(int64_t value) {
    return _mm512_set1_epi64(value);
}
template <>
LUMAREN_HOT __m512 SplatFloat<__m512>(float value) {
    return _mm512_set1_ps(value);
}

// Integer lanes.
LUMAREN_HOT __m512i Add32(__m512i a, __m512i b) {
    return _mm512_add_epi32(a, b);
}
LUMAREN_HOT __m512i Sub32(__m512i a, __m512i b) {
    return _mm512_sub_epi32(a, b);
}
LUMAREN_HOT __m512i Add16(__m512i a, __m512i b) {
    return _mm512_add_epi16(a, b);
}
LUMAREN_HOT __m512i MulLow16(__m512i a, __m512i b) {
    return _mm512_mullo_epi16(a, b);
}
LUMAREN_HOT __m512i MulSmall32(__m512i a, __m512i b) {
    return _mm512_mullo_epi32(a, b);
}
LUMAREN_HOT __m512i MulAddPairs16(__m512i a, __m512i b) {
    return _mm512_madd_epi16(a, b);
}
LUMAREN_HOT __m512i AddNeighbours32(__m512i a, __m512i b) {
    const __m512 even =
        _mm512_shuffle_ps(_mm512_castsi512_ps(a), _mm512_castsi512_ps(b), _MM_SHUFFLE(2, 0, 2, 0));
    const __m512 odd =
        _mm512_shuffle_ps(_mm512_castsi512_ps(a), _mm512_castsi512_ps(b), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm512_add_epi32(_mm512_castps_si512(even), _mm512_castps_si512(odd));
}
LUMAREN_HOT __m512i Min16(__m512i a, __m512i b) {
    return _mm512_min_epi16(a, b);
}
LUMAREN_HOT __m512i And(__m512i a, __m512i b) {
    return _mm512_and_si512(a, b);
}
LUMAREN_HOT __m512i Or(__m512i a, __m512i b) {
    return _mm512_or_si512(a, b);
}
// ~a & b
LUMAREN_HOT __m512i AndNot(__m512i a, __m512i b) {
    return _mm512_andnot_si512(a, b);
}
LUMAREN_HOT __m512i Greater32(__m512i a, __m512i b) {
    return _mm512_movm_epi32(_mm512_cmpgt_epi32_mask(a, b));
}
LUMAREN_HOT __m512i Equal32(__m512i a, __m512i b) {
    return _mm512_movm_epi32(_mm512_cmpeq_epi32_mask(a, b));
}
LUMAREN_HOT __m512i ShiftRight32(__m512i a, int n) {
    return _mm512_srli_epi32(a, static_cast<unsigned>(n));
}
LUMAREN_HOT __m512i ShiftRightSigned32(__m512i a, int n) {
    return _mm512_srai_epi32(a, static_cast<unsigned>(n));
}
LUMAREN_HOT __m512i ShiftLeft32(__m512i a, int n) {
    return _mm512_slli_epi32(a, static_cast<unsigned>(n));
}
LUMAREN_HOT __m512i ShiftRight16(__m512i a, int n) {
    return _mm512_srli_epi16(a, static_cast<unsigned>(n));
}
LUMAREN_HOT __m512i PackSigned32(__m512i a, __m512i b) {
    return _mm512_packs_epi32(a, b);
}
LUMAREN_HOT __m512i PackUnsigned32(__m512i a, __m512i b) {
    return _mm512_packus_epi32(a, b);
}
LUMAREN_HOT __m512i PackUnsigned16(__m512i a, __m512i b) {
    return _mm512_packus_epi16(a, b);
}
LUMAREN_HOT __m512i UnpackLow8(__m512i a, __m512i b) {
    return _mm512_unpacklo_epi8(a, b);
}
LUMAREN_HOT __m512i UnpackHigh8(__m512i a, __m512i b) {
    return _mm512_unpackhi_epi8(a, b);
}
LUMAREN_HOT __m512i UnpackLow16(__m512i a, __m512i b) {
    return _mm512_unpacklo_epi16(a, b);
}
LUMAREN_HOT __m512i UnpackLow32(__m512i a, __m512i b) {
    return _mm512_unpacklo_epi32(a, b);
}
LUMAREN_HOT __m512i UnpackHigh32(__m512i a, __m512i b) {
    return _mm512_unpackhi_epi32(a, b);
}
template <int Lane>
LUMAREN_HOT __m512i SpreadLaneOfBlocks(__m512i a) {
    return _mm512_shuffle_epi32(a, static_cast<_MM_PERM_ENUM>(Lane * 0x55));
}
template <int Pair>
LUMAREN_HOT __m512i PairChannels(__m512i pairs) {
    return _mm512_shuffle_epi8(pairs, _mm512_broadcast_i32x4(PairChannelOrder<Pair>()));
}
LUMAREN_HOT bool AllSet(__m512i mask) {
    return _mm512_movepi8_mask(mask) == ~__mmask64{0};
}
LUMAREN_HOT int FirstLane(__m512i a) {
    return _mm_cvtsi128_si32(_mm512_castsi512_si128(a));
}
// table[index] per lane, for indices below 16.
LUMAREN_HOT __m512i LookupLanes(const int32_t* table, __m512i indices) {
    return _mm512_permutexvar_epi32(indices, _mm512_loadu_si512(table));
}

template <>
LUMAREN_HOT __m512i LoadInts<__m512i>(const void* from) {
    return _mm512_loadu_si512(from);
}
template <>
LUMAREN_HOT __m512i LoadIntoEveryBlock<__m512i>(const void* from) {
    return _mm512_broadcast_i32x4(_mm_loadu_si128(static_cast<const __m128i*>(from)));
}
LUMAREN_HOT void Store(void* to, __m512i a) {
    _mm512_storeu_si512(to, a);
}
template <>
LUMAREN_HOT __m512 LoadFloats<__m512>(const float* from) {
    return _mm512_loadu_ps(from);
}
LUMAREN_HOT void Store(float* to, __m512 a) {
    _mm512_storeu_ps(to, a);
}

// Float lanes; the comparisons are the ordered ones of SSE (false where either is NaN), and
// min and max keep the second operand where either is NaN, as minps and maxps do.
LUMAREN_HOT __m512 Add(__m512 a, __m512 b) {
    return _mm512_add_ps(a, b);
}
LUMAREN_HOT __m512 Sub(__m512 a, __m512 b) {
    return _mm512_sub_ps(a, b);
}
LUMAREN_HOT __m512 Mul(__m512 a, __m512 b) {
    return _mm512_mul_ps(a, b);
}
LUMAREN_HOT __m512 Div(__m512 a, __m512 b) {
    return _mm512_div_ps(a, b);
}
LUMAREN_HOT __m512 Min(__m512 a, __m512 b) {
    return _mm512_min_ps(a, b);
}
LUMAREN_HOT __m512 Max(__m512 a, __m512 b) {
    return _mm512_max_ps(a, b);
}
// All bits set in the lanes of `mask`.
LUMAREN_HOT __m512 MaskLanes(__mmask16 mask) {
    return _mm512_castsi512_ps(_mm512_movm_epi32(mask));
}
LUMAREN_HOT __m512 Greater(__m512 a, __m512 b) {
    return MaskLanes(_mm512_cmp_ps_mask(a, b, _CMP_GT_OQ));
}
LUMAREN_HOT __m512 GreaterOrEqual(__m512 a, __m512 b) {
    return MaskLanes(_mm512_cmp_ps_mask(a, b, _CMP_GE_OQ));
}
LUMAREN_HOT __m512 Less(__m512 a, __m512 b) {
    return MaskLanes(_mm512_cmp_ps_mask(a, b, _CMP_LT_OQ));
}
LUMAREN_HOT __m512i Truncate(__m512 a) {
    return _mm512_cvttps_epi32(a);
}
// One conversion rounding towards minus infinity.
LUMAREN_HOT __m512i FloorToInts(__m512 a) {
    return _mm512_cvt_roundps_epi32(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC);
}
LUMAREN_HOT __m512 ToFloat(__m512i a) {
    return _mm512_cvtepi32_ps(a);
}
LUMAREN_HOT __m512i Bits(__m512 a) {
    return _mm512_castps_si512(a);
}
LUMAREN_HOT __m512 FloatBits(__m512i a) {
    return _mm512_castsi512_ps(a);
}
LUMAREN_HOT int SignBits(__m512 a) {
    return _mm512_movepi32_mask(_mm512_castps_si512(a));
}
LUMAREN_HOT float FirstLane(__m512 a) {
    return _mm512_cvtss_f32(a);
}

// Pixel memory.
template <>
LUMAREN_HOT __m512i LoadPixels<__m512i>(const uint16_t* pixels) {
    return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels)));
}
// The low 16 bits of the lanes whose `keep` is clear, stored by one masked narrowing store;
// the kept pixels are not touched.
LUMAREN_HOT void StorePixelsMasked(uint16_t* to, __m512i values, __m512i keep) {
    const __mmask16 write = static_cast<__mmask16>(~_mm512_movepi32_mask(keep));
    _mm512_mask_cvtepi32_storeu_epi16(to, write, values);
}
// The texel loads: those of lane_ops_avx2.h for each half, joined.
LUMAREN_HOT __m512i JoinHalves(__m256i low, __m256i high) {
    return _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
}
template <>
LUMAREN_HOT __m512i LoadTexels<__m512i>(const uint32_t* texels, const int32_t* at) {
    return JoinHalves(LoadTexels<__m256i>(texels, at), LoadTexels<__m256i>(texels, at + 8));
}
LUMAREN_HOT void LoadPairs(const uint32_t* texels, __m512i indices, __m512i& first,
                           __m512i& second) {
    __m256i low[2], high[2];
    LoadPairs(texels, _mm512_castsi512_si256(indices), low[0], low[1]);
    LoadPairs(texels, _mm512_extracti64x4_epi64(indices, 1), high[0], high[1]);
    first = JoinHalves(low[0], high[0]);
    second = JoinHalves(low[1], high[1]);
}
LUMAREN_HOT void LoadPairRows(const uint32_t* texels, __m512i indices, int rowOffset,
                              __m512i& first, __m512i& second, __m512i& firstBelow,
                              __m512i& secondBelow) {
    __m256i low[4], high[4];
    LoadPairRows(texels, _mm512_castsi512_si256(indices), rowOffset, low[0], low[1], low[2],
                 low[3]);
    LoadPairRows(texels, _mm512_extracti64x4_epi64(indices, 1), rowOffset, high[0], high[1],
                 high[2], high[3]);
    first = JoinHalves(low[0], high[0]);
    second = JoinHalves(low[1], high[1]);
    firstBelow = JoinHalves(low[2], high[2]);
    secondBelow = JoinHalves(low[3], high[3]);
}

}  // namespace platform::raster

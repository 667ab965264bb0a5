#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixels/device_types.h"

namespace platform::raster {

// The sampler runs for every pixel; it must not become a call.
#define LUMAREN_HOT inline __attribute__((always_inline))

// One mip level as the sampler reads it: texels as 0x00RRGGBB words, rows `pitch` (width + 1)
// texels apart. Each row ends with a copy of its first texel and a copy of the first row follows
// the last, so the right and lower neighbours of any texel, wrapped, lie next to it and one
// pitch below it in memory. A mask is size - 1 for a power-of-two size and 0 otherwise, which
// selects the slower modulo wrap.
struct TextureLevel {
    const uint32_t* texels;
    int width;
    int height;
    int widthMask;
    int heightMask;
    int pitch;
};

// The texels a level of the given size takes with its copied column and row.
constexpr size_t PaddedTexelCount(int width, int height) {
    return static_cast<size_t>(width + 1) * static_cast<size_t>(height + 1);
}

// Fills the copied column and row of a level whose width x height texels are in place, rows
// width + 1 texels apart.
void FillWrapCopies(uint32_t* texels, int width, int height);

constexpr int kMaxTextureLevels = 16;

struct TextureView {
    TextureLevel level[kMaxTextureLevels];
    int levelCount;
    // The levels' sizes, wrap masks and pitches side by side, with where each level's texels start
    // after level 0's (the levels lie in one block), for registers whose pixels read different
    // levels.
    int32_t widths[kMaxTextureLevels];
    int32_t heights[kMaxTextureLevels];
    int32_t widthMasks[kMaxTextureLevels];
    int32_t heightMasks[kMaxTextureLevels];
    int32_t pitches[kMaxTextureLevels];
    int32_t offsets[kMaxTextureLevels];
    // Counts of non-black texels of level 0 summed over every rectangle from the top-left
    // corner: entry (y x (width + 1) + x) covers the texels left of x and above y.
    const uint32_t* nonBlackSums;
};

// True when every texel of level 0 from (x0, y0) to (x1, y1) is black; both corners are
// clamped into the level first (so the rectangle is never empty).
bool LevelZeroBlack(const TextureView& view, int x0, int y0, int x1, int y1);

// Largest texel coordinate we keep apart; far beyond any sensible texture repeat.
constexpr float kTexelLimit = 1.0e9f;

LUMAREN_HOT int FloorToInt(float x) {
    x = std::max(-kTexelLimit, std::min(kTexelLimit, x));  // also turns NaN into the limit
    const int i = static_cast<int>(x);
    return i - (x < static_cast<float>(i));
}

template <uint32_t Address>
LUMAREN_HOT int AddressTexel(int i, int size, int mask) {
    if constexpr (Address == AddressClamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    } else {
        if (mask) return i & mask;
        const int r = i % size;
        return r < 0 ? r + size : r;
    }
}

// Blends four 0x00RRGGBB words by 8-bit weights that sum to 256, two channels per multiply.
LUMAREN_HOT uint32_t WeightedSum(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11,
                                 uint32_t w00, uint32_t w01, uint32_t w10, uint32_t w11) {
    const uint32_t rb = (c00 & 0xFF00FF) * w00 + (c01 & 0xFF00FF) * w01 + (c10 & 0xFF00FF) * w10 +
                        (c11 & 0xFF00FF) * w11 + 0x800080;
    const uint32_t g = (c00 & 0xFF00) * w00 + (c01 & 0xFF00) * w01 + (c10 & 0xFF00) * w10 +
                       (c11 & 0xFF00) * w11 + 0x8000;
    return ((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0xFF00);
}

// a and b mixed by f / 256 of b.
LUMAREN_HOT uint32_t LerpColor(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t rb = (a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f + 0x800080;
    const uint32_t g = (a & 0xFF00) * (256 - f) + (b & 0xFF00) * f + 0x8000;
    return ((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0xFF00);
}

// The scale from a texture coordinate to the texel position the samplers floor: whole texels
// for point sampling, 1/256 texel for bilinear weights.
LUMAREN_HOT float TexelScale(int size, bool linear) {
    return static_cast<float>(linear ? size * 256 : size);
}

// The point sample at a floored texel position.
template <uint32_t Address>
LUMAREN_HOT uint32_t SamplePointAt(const TextureLevel& level, int tx, int ty) {
    const int x = AddressTexel<Address>(tx, level.width, level.widthMask);
    const int y = AddressTexel<Address>(ty, level.height, level.heightMask);
    return level.texels[y * level.pitch + x];
}

// The bilinear sample at a position in 1/256 texel, floored, whose texel centres lie at
// half-texel positions (hence the half texel, 128, taken off): the four nearest texels are
// weighted with 8-bit fractions.
template <uint32_t Address>
LUMAREN_HOT uint32_t SampleBilinearAt(const TextureLevel& level, int fx, int fy) {
    fx -= 128;
    fy -= 128;
    const uint32_t ax = fx & 255;
    const uint32_t ay = fy & 255;
    const int x0 = AddressTexel<Address>(fx >> 8, level.width, level.widthMask);
    const int x1 = AddressTexel<Address>((fx >> 8) + 1, level.width, level.widthMask);
    const uint32_t* row0 =
        level.texels + AddressTexel<Address>(fy >> 8, level.height, level.heightMask) * level.pitch;
    const uint32_t* row1 =
        level.texels +
        AddressTexel<Address>((fy >> 8) + 1, level.height, level.heightMask) * level.pitch;
    const uint32_t w11 = (ax * ay) >> 8;
    return WeightedSum(row0[x0], row0[x1], row1[x0], row1[x1], 256 - ax - ay + w11, ax - w11,
                       ay - w11, w11);
}

template <uint32_t Address>
LUMAREN_HOT uint32_t SamplePoint(const TextureLevel& level, float u, float v) {
    return SamplePointAt<Address>(level, FloorToInt(u * TexelScale(level.width, false)),
                                  FloorToInt(v * TexelScale(level.height, false)));
}

template <uint32_t Address>
LUMAREN_HOT uint32_t SampleBilinear(const TextureLevel& level, float u, float v) {
    return SampleBilinearAt<Address>(level, FloorToInt(u * TexelScale(level.width, true)),
                                     FloorToInt(v * TexelScale(level.height, true)));
}

template <uint32_t Address>
LUMAREN_HOT uint32_t SampleLevel(const TextureLevel& level, bool linear, float u, float v) {
    return linear ? SampleBilinear<Address>(level, u, v) : SamplePoint<Address>(level, u, v);
}

// log2 from the bits of a positive float, linear between powers of two.
LUMAREN_HOT float FastLog2(float x) {
    int32_t bits;
    memcpy(&bits, &x, 4);
    return static_cast<float>(bits - 0x3F800000) * (1.0f / 8388608.0f);
}

}  // namespace platform::raster

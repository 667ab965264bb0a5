#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/color_tables.h"
#include "platform/device_types.h"

namespace platform::raster {

enum class TexelFormat { Rgb565, Argb4444 };

// One mip level as the sampler reads it. A mask is size - 1 for a power-of-two size and 0
// otherwise, which selects the slower modulo wrap.
struct TextureLevel {
    const uint8_t* bits;
    uint32_t pitch;
    int width;
    int height;
    int widthMask;
    int heightMask;
};

constexpr int kMaxTextureLevels = 16;

struct TextureView {
    TextureLevel level[kMaxTextureLevels];
    int levelCount;
    TexelFormat format;
};

// Largest texel coordinate we keep apart; far beyond any sensible texture repeat.
constexpr float kTexelLimit = 1.0e9f;

inline int FloorToInt(float x) {
    x = std::max(-kTexelLimit, std::min(kTexelLimit, x));  // also turns NaN into the limit
    const int i = static_cast<int>(x);
    return i - (x < static_cast<float>(i));
}

template <uint32_t Address>
inline int AddressTexel(int i, int size, int mask) {
    if constexpr (Address == AddressClamp) {
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    } else {
        if (mask) return i & mask;
        const int r = i % size;
        return r < 0 ? r + size : r;
    }
}

// The texel as 8-bit channels in a 0x00RRGGBB word. Alpha takes no part in any blend the
// device offers, so it is not read.
template <TexelFormat Format>
inline uint32_t FetchTexel(const TextureLevel& level, int x, int y, const ColorTables& t) {
    uint16_t pixel;
    memcpy(&pixel, level.bits + static_cast<size_t>(y) * level.pitch + 2 * static_cast<size_t>(x),
           2);
    if constexpr (Format == TexelFormat::Rgb565) {
        return Expand565(pixel, t);
    } else {
        return Expand4444(pixel, t);
    }
}

// Blends four 0x00RRGGBB words by 8-bit weights that sum to 256, two channels per multiply.
inline uint32_t WeightedSum(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, uint32_t w00,
                            uint32_t w01, uint32_t w10, uint32_t w11) {
    const uint32_t rb = (c00 & 0xFF00FF) * w00 + (c01 & 0xFF00FF) * w01 + (c10 & 0xFF00FF) * w10 +
                        (c11 & 0xFF00FF) * w11 + 0x800080;
    const uint32_t g = (c00 & 0xFF00) * w00 + (c01 & 0xFF00) * w01 + (c10 & 0xFF00) * w10 +
                       (c11 & 0xFF00) * w11 + 0x8000;
    return ((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0xFF00);
}

// a and b mixed by f / 256 of b.
inline uint32_t LerpColor(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t rb = (a & 0xFF00FF) * (256 - f) + (b & 0xFF00FF) * f + 0x800080;
    const uint32_t g = (a & 0xFF00) * (256 - f) + (b & 0xFF00) * f + 0x8000;
    return ((rb >> 8) & 0xFF00FF) | ((g >> 8) & 0xFF00);
}

template <TexelFormat Format, uint32_t Address>
inline uint32_t SamplePoint(const TextureLevel& level, float u, float v, const ColorTables& t) {
    const int x = AddressTexel<Address>(FloorToInt(u * level.width), level.width, level.widthMask);
    const int y =
        AddressTexel<Address>(FloorToInt(v * level.height), level.height, level.heightMask);
    return FetchTexel<Format>(level, x, y, t);
}

// Texel centres lie at half-texel positions; the four nearest are weighted with 8-bit
// fractions.
template <TexelFormat Format, uint32_t Address>
inline uint32_t SampleBilinear(const TextureLevel& level, float u, float v, const ColorTables& t) {
    const int fx = FloorToInt(u * static_cast<float>(level.width * 256)) - 128;
    const int fy = FloorToInt(v * static_cast<float>(level.height * 256)) - 128;
    const uint32_t ax = fx & 255;
    const uint32_t ay = fy & 255;
    const int x0 = AddressTexel<Address>(fx >> 8, level.width, level.widthMask);
    const int x1 = AddressTexel<Address>((fx >> 8) + 1, level.width, level.widthMask);
    const int y0 = AddressTexel<Address>(fy >> 8, level.height, level.heightMask);
    const int y1 = AddressTexel<Address>((fy >> 8) + 1, level.height, level.heightMask);
    const uint32_t w11 = (ax * ay) >> 8;
    return WeightedSum(FetchTexel<Format>(level, x0, y0, t), FetchTexel<Format>(level, x1, y0, t),
                       FetchTexel<Format>(level, x0, y1, t), FetchTexel<Format>(level, x1, y1, t),
                       256 - ax - ay + w11, ax - w11, ay - w11, w11);
}

template <TexelFormat Format, uint32_t Address>
inline uint32_t SampleLevel(const TextureLevel& level, bool linear, float u, float v,
                            const ColorTables& t) {
    return linear ? SampleBilinear<Format, Address>(level, u, v, t)
                  : SamplePoint<Format, Address>(level, u, v, t);
}

// log2 from the bits of a positive float, linear between powers of two.
inline float FastLog2(float x) {
    int32_t bits;
    memcpy(&bits, &x, 4);
    return static_cast<float>(bits - 0x3F800000) * (1.0f / 8388608.0f);
}

}  // namespace platform::raster

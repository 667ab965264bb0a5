#pragma once

#include <cstdint>

namespace platform::raster {

// Conversions between the 16-bit pixel formats and 8-bit channels. Expansion rounds to the
// nearest 8-bit value; quantization is the inverse with an optional ordered-dither offset that
// is small enough never to move a value that came from a 16-bit pixel, so copying a texel to
// the target keeps it exactly.
struct ColorTables {
    // 8-bit channel values already moved to their place in a 0x00RRGGBB word.
    uint32_t red565[32];
    uint32_t green565[64];
    uint32_t blue565[32];
    uint32_t red4444[16];
    uint32_t green4444[16];
    uint32_t blue4444[16];
    // Rows 0 to 15: the 4 x 4 ordered-dither positions; row kNoDither: plain rounding.
    uint8_t quantize5[17][256];
    uint8_t quantize6[17][256];
};

constexpr uint32_t kNoDither = 16;

const ColorTables& Tables();

// What quantization adds to value x (2^bits - 1) before dividing by 255: half a step for
// rounding and the dither offset of the row. Offsets of at most 90/255 of a step keep every
// expanded value on its own step (the expansion error is below 32/255 of a step for 5 and
// 6 bits).
constexpr int QuantizeBias(uint32_t ditherRow) {
    return 127 + (ditherRow == kNoDither ? 0 : static_cast<int>(ditherRow) * 12 - 90);
}

// The dither rows of the target's pixels, by y and then x, both modulo 4.
inline constexpr uint8_t kDitherRows[4][4] = {
    {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

inline uint32_t Expand565(uint16_t pixel, const ColorTables& t) {
    return t.red565[pixel >> 11] | t.green565[(pixel >> 5) & 63] | t.blue565[pixel & 31];
}

inline uint32_t Expand4444(uint16_t pixel, const ColorTables& t) {
    return t.red4444[(pixel >> 8) & 15] | t.green4444[(pixel >> 4) & 15] | t.blue4444[pixel & 15];
}

inline uint16_t Quantize565(uint32_t rgb, uint32_t ditherRow, const ColorTables& t) {
    return static_cast<uint16_t>((t.quantize5[ditherRow][(rgb >> 16) & 255] << 11) |
                                 (t.quantize6[ditherRow][(rgb >> 8) & 255] << 5) |
                                 t.quantize5[ditherRow][rgb & 255]);
}

}  // namespace platform::raster

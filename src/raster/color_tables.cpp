/*
 * Builds the lookup tables that turn 16-bit pixel channels into 8-bit ones and back. Tables
 * constructs them on the first call, and every caller then shares the same constant copy.
 */
#include "raster/color_tables.h"

namespace platform::raster {

namespace {

// Nearest 8-bit value of a channel of `bits` bits.
uint32_t ExpandChannel(uint32_t value, uint32_t bits) {
    const uint32_t top = (1u << bits) - 1;
    // Adding half of `top` rounds to nearest: a 5-bit 1 becomes (255 + 15) / 31 = 8.
    return (value * 255 + top / 2) / top;
}

void FillQuantize(uint8_t (&table)[17][256], uint32_t bits) {
    const int top = (1 << bits) - 1;
    for (uint32_t row = 0; row <= kNoDither; ++row) {
        for (int value = 0; value < 256; ++value) {
            // In the undithered row an 8 returns to 5-bit step (8 x 31 + 127) / 255 = 1.
            int step = (value * top + QuantizeBias(row)) / 255;
            table[row][value] = static_cast<uint8_t>(step < 0 ? 0 : (step > top ? top : step));
        }
    }
}

ColorTables BuildTables() {
    ColorTables t;
    for (uint32_t i = 0; i < 32; ++i) {
        t.red565[i] = ExpandChannel(i, 5) << 16;
        t.blue565[i] = ExpandChannel(i, 5);
    }
    for (uint32_t i = 0; i < 64; ++i) t.green565[i] = ExpandChannel(i, 6) << 8;
    for (uint32_t i = 0; i < 16; ++i) {
        t.red4444[i] = ExpandChannel(i, 4) << 16;
        t.green4444[i] = ExpandChannel(i, 4) << 8;
        t.blue4444[i] = ExpandChannel(i, 4);
    }
    FillQuantize(t.quantize5, 5);
    FillQuantize(t.quantize6, 6);
    return t;
}

}  // namespace

const ColorTables& Tables() {
    // Initialization of a local static is thread-safe, so concurrent first calls still build it
    // once.
    static const ColorTables tables = BuildTables();
    return tables;
}

}  // namespace platform::raster

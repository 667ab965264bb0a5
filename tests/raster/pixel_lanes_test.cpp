// The four-pixel forms of the colour operations and samplers must give exactly what the
// one-pixel forms give, for every value they can meet.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "raster/color_lanes.h"
#include "raster/color_tables.h"
#include "raster/texel_lanes.h"

namespace platform::raster {
namespace {

// Goes through memory because the lane number is a run-time value; the array is aligned to 16
// bytes as _mm_store_si128 requires. Lane 0 is the lowest 32 bits.
uint32_t LaneOf(__m128i v, int k) {
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return lanes[k];
}

// The unaligned load is needed because a plain uint32_t array is only guaranteed four-byte
// alignment.
__m128i FromLanes(const uint32_t (&lanes)[4]) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes));
}

// Product of two channel values divided by 255 and rounded, without a division. For 255 and 255, p
// is 65025 + 128 = 65153, p >> 8 is 254, and (65153 + 254) >> 8 gives 255, so full times full
// stays full.
uint32_t Mul(uint32_t a, uint32_t b) {
    const uint32_t p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

TEST(ColorLanes, ExpandEvery565Pixel) {
    const ColorTables& t = Tables();
    for (uint32_t first = 0; first < 65536; first += 4) {
        const uint32_t pixels[4] = {first, first + 1, first + 2, first + 3};
        const __m128i expanded = Expand565Lanes(FromLanes(pixels));
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(LaneOf(expanded, k), Expand565(static_cast<uint16_t>(pixels[k]), t))
                << pixels[k];
        }
    }
}

TEST(ColorLanes, QuantizeEveryChannelValueWithEveryDitherRow) {
    const ColorTables& t = Tables();
    // The bound is inclusive, so the row that stands for no dithering is tested along with the
    // real ones.
    for (uint32_t row = 0; row <= kNoDither; ++row) {
        const __m128i bias = _mm_set1_epi32(QuantizeBias(row));
        for (uint32_t v = 0; v < 256; v += 4) {
            uint32_t colors[4];
            for (uint32_t k = 0; k < 4; ++k) {
                const uint32_t c = v + k;
                // Red rises with c and blue falls. Green steps by 7, which is odd and so reaches
                // each of the 256 values once: c = 37 gives 259 & 255 = 3. Different values in the
                // three channels make a mix-up between them show.
                colors[k] = (c << 16) | (((c * 7) & 255) << 8) | (255 - c);
            }
            const __m128i quantized =
                Quantize565Halves(ChannelHalvesOf(FromLanes(colors)), SpreadHalves(bias));
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(LaneOf(quantized, k), Quantize565(colors[k], row, t))
                    << "row " << row << " colour " << std::hex << colors[k];
            }
        }
    }
}

TEST(ColorLanes, ModulateAndAddEveryPairOfChannelValues) {
    for (uint32_t a = 0; a < 256; ++a) {
        for (uint32_t b = 0; b < 256; b += 4) {
            uint32_t left[4], right[4];
            for (uint32_t k = 0; k < 4; ++k) {
                // Red pairs a with b + k, green pairs 255 - a with b + k, and blue pairs a with
                // 255 - b - k, so over both loops each channel meets all 65536 pairs while the
                // channels of one pixel still differ.
                left[k] = (a << 16) | ((255 - a) << 8) | a;
                right[k] = ((b + k) << 16) | ((b + k) << 8) | (255 - b - k);
            }
            const auto leftChannels = ChannelHalvesOf(FromLanes(left));
            const auto rightChannels = ChannelHalvesOf(FromLanes(right));
            const __m128i product = PackHalves(ModulateHalves(leftChannels, rightChannels));
            const __m128i sum = PackHalves(AddSaturateHalves(leftChannels, rightChannels));
            for (int k = 0; k < 4; ++k) {
                uint32_t expectedProduct = 0, expectedSum = 0;
                // Works out each channel separately, so the sum cannot carry into its neighbour:
                // 200 + 100 stops at 255. The top byte of the expected values stays zero, and the
                // lanes must match that too.
                for (int shift = 0; shift <= 16; shift += 8) {
                    const uint32_t l = (left[k] >> shift) & 255, r = (right[k] >> shift) & 255;
                    expectedProduct |= Mul(l, r) << shift;
                    expectedSum |= std::min(l + r, 255u) << shift;
                }
                ASSERT_EQ(LaneOf(product, k), expectedProduct);
                ASSERT_EQ(LaneOf(sum, k), expectedSum);
            }
        }
    }
}

TEST(ColorLanes, LerpMatchesTheOnePixelFormForEveryFraction) {
    // The fixed seed repeats the same colours on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (uint32_t f = 0; f < 256; ++f) {
        uint32_t a[4], b[4];
        for (int k = 0; k < 4; ++k) {
            a[k] = random() & 0xFFFFFF;
            // Lane 0 always blends towards white and lane 1, set below, always starts from black,
            // so the extreme channel values meet every fraction whatever the random colours are.
            b[k] = k == 0 ? 0xFFFFFF : (random() & 0xFFFFFF);
        }
        a[1] = 0;
        const __m128i mixed = PackHalves(LerpHalves(
            ChannelHalvesOf(FromLanes(a)), ChannelHalvesOf(FromLanes(b)), _mm_set1_epi32(f)));
        for (int k = 0; k < 4; ++k) ASSERT_EQ(LaneOf(mixed, k), LerpColor(a[k], b[k], f));
    }
}

// A level of random texels laid out as the texture cache lays them out; a power-of-two size
// gets its wrap masks.
struct Level {
    // The level member points into this storage, so it is valid only while this vector lives and
    // keeps its buffer.
    std::vector<uint32_t> texels;
    TextureLevel level;

    Level(int width, int height, uint32_t seed) : texels(PaddedTexelCount(width, height)) {
        std::mt19937 random(seed);
        for (uint32_t& texel : texels) texel = random() & 0xFFFFFF;
        // Has to follow the random fill, which runs over the padding as well and would otherwise
        // overwrite the copies.
        FillWrapCopies(texels.data(), width, height);
        // A power of two shares no bit with the number below it: 8 & 7 is 0, so the mask is 7,
        // while 5 & 4 is 4, so the mask is 0. Size 1 also ends up with 0.
        auto mask = [](int size) { return (size & (size - 1)) == 0 ? size - 1 : 0; };
        level = {texels.data(), width, height, mask(width), mask(height), width + 1};
    }
};

// Texture coordinates around and far beyond [0, 1], the edges, and values that are not numbers.
std::vector<float> Coordinates() {
    // The values of 1.0e12 lie far outside the range of an int even before scaling by the texture
    // size, and infinities and NaN have no integer value, so these entries check that both forms
    // treat such input alike.
    std::vector<float> values = {0.0f,
                                 1.0f,
                                 -0.0f,
                                 0.5f,
                                 0.999f,
                                 1.001f,
                                 -0.001f,
                                 -1.75f,
                                 3.3f,
                                 1.0e12f,
                                 -1.0e12f,
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::nanf("")};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> spread(-2.0f, 3.0f);
    for (int i = 0; i < 200; ++i) values.push_back(spread(random));
    return values;
}

template <uint32_t Address>
void ExpectSamplesMatch(const Level& texture) {
    const std::vector<float> values = Coordinates();
    for (bool linear : {false, true}) {
        // The window of four slides by one, so special and ordinary values share a register and
        // move through its lanes. The v window slides by three, which still covers every value
        // because neighbouring windows overlap by one. The i + 4 bound keeps the loads inside the
        // vector.
        for (size_t i = 0; i + 4 <= values.size(); ++i) {
            for (size_t j = 0; j + 4 <= values.size(); j += 3) {
                const __m128 u = _mm_loadu_ps(&values[i]);
                const __m128 v = _mm_loadu_ps(&values[j]);
                const __m128i lanes =
                    PackHalves(SampleLevelHalves<Address>(texture.level, linear, u, v));
                for (int k = 0; k < 4; ++k) {
                    // A failed ASSERT leaves only this helper, so the caller goes on to the next
                    // address mode and size.
                    ASSERT_EQ(LaneOf(lanes, k), SampleLevel<Address>(texture.level, linear,
                                                                     values[i + k], values[j + k]))
                        << "linear " << linear << " u " << values[i + k] << " v " << values[j + k]
                        << " size " << texture.level.width << "x" << texture.level.height;
                }
            }
        }
    }
}

TEST(TexelLanes, SamplesMatchTheOnePixelSamplers) {
    // Covers sizes with wrap masks, one without them (5 by 3), and levels a single texel wide,
    // where left and right neighbours are the same column.
    const Level sizes[] = {Level(8, 4, 1), Level(5, 3, 2), Level(1, 1, 3), Level(1, 16, 4),
                           Level(64, 64, 5)};
    for (const Level& texture : sizes) {
        ExpectSamplesMatch<AddressWrap>(texture);
        ExpectSamplesMatch<AddressClamp>(texture);
    }
}

// Neighbouring pixels of which only some sit on the wrap seam or the clamped edge: the quad
// mixes pairs of neighbouring texels with columns that are not neighbours in memory.
TEST(TexelLanes, QuadsAcrossTheSeamMatch) {
    const Level texture(16, 8, 9);
    const float width = 16.0f;
    // A step of 1/64 is a quarter of a texel at width 16 and is exact in binary, so the loop does
    // not drift.
    for (float start = -2.0f; start < 2.0f; start += 1.0f / 64) {
        alignas(16) float u[4];
        // Pixels lie 0.4 texels apart. From start 0.9375 they fall at 15, 15.4, 15.8 and 16.2
        // texels, so only the last has passed the seam.
        for (int k = 0; k < 4; ++k) u[k] = (start * width + static_cast<float>(k) * 0.4f) / width;
        const __m128 v = _mm_set1_ps(0.3f);
        for (bool linear : {false, true}) {
            const __m128i wrapped = PackHalves(
                SampleLevelHalves<AddressWrap>(texture.level, linear, _mm_load_ps(u), v));
            const __m128i clamped = PackHalves(
                SampleLevelHalves<AddressClamp>(texture.level, linear, _mm_load_ps(u), v));
            for (int k = 0; k < 4; ++k) {
                ASSERT_EQ(LaneOf(wrapped, k),
                          SampleLevel<AddressWrap>(texture.level, linear, u[k], 0.3f));
                ASSERT_EQ(LaneOf(clamped, k),
                          SampleLevel<AddressClamp>(texture.level, linear, u[k], 0.3f));
            }
        }
    }
}

}  // namespace
}  // namespace platform::raster

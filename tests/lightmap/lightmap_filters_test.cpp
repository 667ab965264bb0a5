/*
 * Holds BlurLightmap and FillEmptyPixels to slow versions that handle one pixel at a time. Each
 * case makes a random square picture of data and marker pixels, works out the expected bytes with
 * PlainBlur and PlainFill, then compares whole buffers for 1 thread, 3 threads and the call
 * without a thread count. The plain versions read pixels from the source alone, so the order in
 * which pixels are visited can't change a result.
 */
#include "lightmap/lightmap_filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "lightmap/colour_buffer.h"
#include "lightmap/texel_sources.h"

namespace {

// n x n pixels, about `markerShare` of them the marker, the rest random (some of them equal
// to the marker in one or two channels, which must still count as data).
std::vector<uint8_t> MixedPixels(uint32_t n, double markerShare, uint32_t seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution marker(markerShare);
    std::vector<uint8_t> pixels(3 * static_cast<size_t>(n) * n);
    for (size_t i = 0; i < pixels.size(); i += 3) {
        if (marker(random)) {
            CopyPixel(&pixels[i], EmptyMarker);
            continue;
        }
        for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>(random());
        if (random() % 4 == 0) pixels[i] = 255;  // near misses of the marker
        if (random() % 4 == 0) pixels[i + 2] = 255;
        // Random bytes can form the marker by chance. Changing the middle channel keeps such a
        // pixel data, so that the draw above alone decides which pixels are markers.
        if (IsEmptyMarker(&pixels[i])) pixels[i + 1] = 1;
    }
    return pixels;
}

// The filters pixel by pixel, as their descriptions in lightmap_filters.h read.
std::vector<uint8_t> PlainBlur(const std::vector<uint8_t>& source, uint32_t n) {
    std::vector<uint8_t> out(source.size());
    // The index is signed so that -1 stays below zero: with n = 4, -1 becomes 0 and 4 becomes 3.
    // Border pixels therefore enter the sum more than once; for the corner (0, 0) the centre
    // counts four times.
    auto clamp = [&](int64_t i) { return static_cast<uint32_t>(i < 0 ? 0 : i >= n ? n - 1 : i); };
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            const uint8_t* centre = &source[3 * (i * n + j)];
            uint8_t* pixel = &out[3 * (i * n + j)];
            if (IsEmptyMarker(centre)) {
                CopyPixel(pixel, centre);
                continue;
            }
            uint32_t sum[3] = {}, count = 0;
            for (int64_t di = -1; di <= 1; ++di) {
                for (int64_t dj = -1; dj <= 1; ++dj) {
                    const uint8_t* p = &source[3 * (clamp(i + di) * n + clamp(j + dj))];
                    if (IsEmptyMarker(p)) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++count;
                }
            }
            // The centre is data and was counted, so count is at least 1. The division rounds
            // down: a sum of 500 over 9 pixels gives 55.
            for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
    return out;
}

// Takes the output by value, so a marker pixel for which no source is found keeps what the caller
// put there.
std::vector<uint8_t> PlainFill(const std::vector<uint8_t>& source, uint32_t n,
                               std::vector<uint8_t> out) {
    auto holds = [&](uint32_t r, uint32_t c) { return !IsEmptyMarker(&source[3 * (r * n + c)]); };
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            uint32_t r = i, c = j;
            // A data pixel ends the test at once and copies itself through the starting r and c;
            // the neighbour search runs for markers alone and supplies their r and c.
            if (holds(i, j) || FindNeighbourSource(n, i, j, holds, r, c)) {
                CopyPixel(&out[3 * (i * n + j)], &source[3 * (r * n + c)]);
            }
        }
    }
    return out;
}

// Sizes below, at and across the bands the threads share, sparse and crowded markers.
struct FilterCase {
    uint32_t n;
    double markerShare;
};
constexpr FilterCase kCases[] = {{1, 0.0},  {1, 1.0},  {2, 0.3},  {3, 0.5}, {5, 0.2},
                                 {16, 0.4}, {17, 0.7}, {40, 0.1}, {70, 0.9}};

TEST(LightmapFiltersTest, BandsAndThreadsGiveThePixelByPixelResult) {
    uint32_t seed = 1;
    for (const FilterCase& c : kCases) {
        const std::vector<uint8_t> source = MixedPixels(c.n, c.markerShare, seed++);
        const std::vector<uint8_t> blurred = PlainBlur(source, c.n);
        const std::vector<uint8_t> untouched(source.size(), 7);
        const std::vector<uint8_t> filled = PlainFill(source, c.n, untouched);
        for (uint32_t threads : {1u, 3u}) {
            SCOPED_TRACE(testing::Message()
                         << "n " << c.n << " markers " << c.markerShare << " threads " << threads);
            std::vector<uint8_t> out(source.size());
            BlurLightmap(source.data(), out.data(), c.n, threads);
            EXPECT_EQ(out, blurred);
            // The blur has just written this buffer. The fill must start from the same sevens as
            // PlainFill did, or pixels it leaves alone would differ.
            out = untouched;
            FillEmptyPixels(source.data(), out.data(), c.n, threads);
            EXPECT_EQ(out, filled);
        }
        std::vector<uint8_t> out(source.size());
        BlurLightmap(source.data(), out.data(), c.n);
        EXPECT_EQ(out, blurred);
        out = untouched;
        FillEmptyPixels(source.data(), out.data(), c.n);
        EXPECT_EQ(out, filled);
    }
}

}  // namespace

// Triangles that write no depth skip the blocks of rows that lie wholly behind the depth values
// held there. The bounds must stay bounds (or a visible pixel is lost), and skipping must never
// change a pixel: a triangle drawn again over itself, as the later passes of a frame are, must
// still reach every pixel it reached before.

#include "raster/depth_ceiling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "raster/pixel_pipeline.h"
#include "raster/rasterizer.h"

namespace platform::raster {
namespace {

constexpr int kWidth = 203;  // a partial tile at the right, and a padding column at 16 bits
constexpr int kRows = 40;    // two rows of 16 and one of 8
constexpr int kBandRows = 16;

struct DepthBuffer {
    bool depth32;
    std::vector<uint8_t> bytes;

    explicit DepthBuffer(bool wide) : depth32(wide), bytes(static_cast<size_t>(Pitch()) * kRows) {}
    uint32_t Pitch() const { return (kWidth * (depth32 ? 4 : 2) + 3) & ~3u; }
    uint32_t Get(int x, int y) const {
        uint32_t value = 0;
        std::memcpy(&value, &bytes[y * Pitch() + x * (depth32 ? 4 : 2)], depth32 ? 4 : 2);
        return value;
    }
    void Set(int x, int y, uint32_t value) {
        std::memcpy(&bytes[y * Pitch() + x * (depth32 ? 4 : 2)], &value, depth32 ? 4 : 2);
    }
    uint32_t Highest(int first, int end, int left, int right) const {
        uint32_t highest = 0;
        for (int y = first; y < end; ++y) {
            for (int x = left; x < right; ++x) highest = std::max(highest, Get(x, y));
        }
        return highest;
    }
};

PixelState StateOf(DepthBuffer& depth, std::vector<uint8_t>& target) {
    PixelState s{};
    s.target = target.data();
    s.targetPitch = kWidth * 2;
    s.depth = depth.bytes.data();
    s.depthPitch = depth.Pitch();
    s.depth32 = depth.depth32;
    s.depthScale = depth.depth32 ? 16777215.0f : 65535.0f;
    s.constantDiffuse = true;
    return s;
}

TEST(DepthCeiling, BoundsTheValuesOfEveryColumnRangeInBothDepthFormats) {
    std::mt19937 random(7);
    for (const bool depth32 : {false, true}) {
        SCOPED_TRACE(depth32 ? "32-bit depth" : "16-bit depth");
        const uint32_t mask = depth32 ? 0xFFFFFF : 0xFFFF;
        DepthBuffer depth(depth32);
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kWidth; ++x) depth.Set(x, y, random() & mask);
        }
        std::vector<uint8_t> target(kWidth * kRows * 2);
        const PixelState s = StateOf(depth, target);
        DepthCeiling ceiling(kBandRows, 2 * kBandRows);
        // A bound covers whole tiles, so it is exact on ranges of whole tiles only.
        auto check = [&](bool exact) {
            for (int i = 0; i < 3000; ++i) {
                int left = static_cast<int>(random() % kWidth);
                int right = left + 1 + static_cast<int>(random() % (kWidth - left));
                const bool wholeTiles = i % 3 == 0;
                if (wholeTiles) {
                    left -= left % DepthCeiling::kTileColumns;
                    right = std::min(right + DepthCeiling::kTileColumns - 1 -
                                         (right - 1) % DepthCeiling::kTileColumns,
                                     kWidth);
                }
                const uint32_t highest = depth.Highest(kBandRows, 2 * kBandRows, left, right);
                // Values around the highest one as well as anywhere.
                const uint32_t value =
                    i % 2 ? random() & mask : highest + static_cast<uint32_t>(random() % 3) - 1;
                const bool below = ceiling.AllBelow(s, value, left, right);
                if (below) {
                    ASSERT_LT(highest, value) << left << " " << right << " " << value;
                }
                if (exact && wholeTiles) {
                    ASSERT_EQ(below, highest < value) << left << " " << right << " " << value;
                }
            }
        };
        check(true);
        // Depth writes lower values: the bounds learnt before still hold.
        for (int i = 0; i < 2000; ++i) {
            const int x = static_cast<int>(random() % kWidth);
            const int y = kBandRows + static_cast<int>(random() % kBandRows);
            depth.Set(x, y, depth.Get(x, y) / 2);
        }
        check(false);
        // A clear raises them; after Forget the bounds are those of the new values.
        for (int y = kBandRows; y < 2 * kBandRows; ++y) {
            for (int x = 40; x < 90; ++x) depth.Set(x, y, mask);
        }
        ceiling.Forget();
        check(true);
    }
}

struct Triangle {
    ScreenVertex v[3];
};

// A triangle across the target, partly off it, its depth anywhere from in front of the near
// plane to beyond the far one.
Triangle RandomTriangle(std::mt19937& random) {
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    Triangle t{};
    for (ScreenVertex& v : t.v) {
        v.x = uniform(-30.0f, kWidth + 30.0f);
        v.y = uniform(-10.0f, kRows + 10.0f);
        v.z = uniform(-0.1f, 1.1f);
        v.oow = 1.0f;
    }
    return t;
}

// The same triangle a little nearer or farther, as a wall is drawn in front of or behind the
// first, or exactly where it was.
Triangle Shifted(Triangle t, float dz) {
    for (ScreenVertex& v : t.v) v.z += dz;
    return t;
}

// Two triangles over the whole target, z rising by `slope` from its left side to its right.
std::vector<Triangle> Wall(float z, float slope) {
    auto corner = [z, slope](float x, float y) {
        ScreenVertex v{};
        v.x = x;
        v.y = y;
        v.z = z + slope * x / kWidth;
        v.oow = 1.0f;
        return v;
    };
    const ScreenVertex topLeft = corner(-1, -1), topRight = corner(kWidth + 1, -1),
                       bottomLeft = corner(-1, kRows + 1),
                       bottomRight = corner(kWidth + 1, kRows + 1);
    return {{{topLeft, topRight, bottomLeft}}, {{topRight, bottomRight, bottomLeft}}};
}

std::vector<DepthCeiling> CeilingsOfBands() {
    std::vector<DepthCeiling> ceilings;
    for (int band = 0; band * kBandRows < kRows; ++band) {
        ceilings.emplace_back(band * kBandRows, std::min((band + 1) * kBandRows, kRows));
    }
    return ceilings;
}

int shadedSpans = 0;
PixelRoutines countedRoutines;
void CountedSpans(const PixelState& s, const Gradients& g, const PixelSpan* spans, int count) {
    shadedSpans += count;
    countedRoutines.span(s, g, spans, count);
}

// Draws the triangle a band of rows at a time, as the chunks of a frame are drawn, each band
// with its own ceiling when `ceilings` is given; returns the spans shaded.
int Draw(const PixelState& s, const Triangle& t, std::vector<DepthCeiling>* ceilings) {
    const PixelRect clip{0, 0, kWidth, kRows};
    Gradients g;
    TriangleEdges edges;
    if (!TriangleGradients(t.v[0], t.v[1], t.v[2], g) ||
        !SetUpTriangleEdges(t.v[0], t.v[1], t.v[2], clip, edges)) {
        return 0;
    }
    countedRoutines = SelectPixelRoutines(s, AddressWrap);
    PixelRoutines routines = countedRoutines;
    routines.span = CountedSpans;
    shadedSpans = 0;
    for (int band = 0; band * kBandRows < kRows; ++band) {
        const RowRange rows{band * kBandRows, std::min((band + 1) * kBandRows, kRows)};
        FillTriangle(s, routines, g, edges, clip, rows, ceilings ? &(*ceilings)[band] : nullptr);
    }
    return shadedSpans;
}

TEST(DepthCeiling, TrianglesDrawTheSamePixelsWithTheCeilingAsWithout) {
    std::mt19937 random(11);
    // Nearer, exactly there, and farther by a step of 32-bit depth, about two steps of 16-bit
    // depth (within the bias), and far more.
    const float shifts[] = {-0.01f, -1e-6f, 0.0f, 1.5e-7f, 3e-5f, 0.01f, 0.3f};
    int skipped = 0, redrawn = 0;
    for (const bool depth32 : {false, true}) {
        for (const uint32_t bias : {0u, 3u}) {
            SCOPED_TRACE(testing::Message() << (depth32 ? "32" : "16") << "-bit, bias " << bias);
            for (int scene = 0; scene < 20; ++scene) {
                // A few triangles write depth, then others that write none are drawn over them,
                // once with the ceiling and once without.
                DepthBuffer depth(depth32);
                for (int y = 0; y < kRows; ++y) {
                    for (int x = 0; x < kWidth; ++x) depth.Set(x, y, depth32 ? 0xFFFFFF : 0xFFFF);
                }
                std::vector<uint8_t> target(kWidth * kRows * 2);
                PixelState s = StateOf(depth, target);
                s.depthWrite = true;
                // A wall across the whole target, then a few triangles anywhere.
                const float z = std::uniform_real_distribution<float>(0.2f, 0.5f)(random);
                std::vector<Triangle> written = Wall(z, 0.01f);
                for (const Triangle& t : written) Draw(s, t, nullptr);
                for (int i = 0; i < 3; ++i) {
                    written.push_back(RandomTriangle(random));
                    s.diffuse = random() & 0xFFFFFF;
                    Draw(s, written.back(), nullptr);
                }
                const std::vector<uint8_t> depthBefore = depth.bytes;
                std::vector<uint8_t> withCeiling = target, without = target;
                std::vector<DepthCeiling> ceilings = CeilingsOfBands();
                for (int i = 0; i < 14; ++i) {
                    const Triangle t =
                        i % 2 ? RandomTriangle(random)
                              : Shifted(written[random() % written.size()], shifts[i / 2]);
                    PixelState over = s;
                    over.depthWrite = false;
                    over.depthBias = bias;
                    over.diffuse = random() & 0xFFFFFF;
                    over.target = withCeiling.data();
                    const int spansWith = Draw(over, t, &ceilings);
                    over.target = without.data();
                    const int spansWithout = Draw(over, t, nullptr);
                    skipped += spansWith < spansWithout;
                    redrawn += i % 2 == 0 && shifts[i / 2] <= 0.0f && spansWith > 0;
                    ASSERT_EQ(withCeiling, without) << "scene " << scene << ", triangle " << i;
                }
                ASSERT_EQ(depth.bytes, depthBefore);
            }
        }
    }
    // Both outcomes were met: blocks skipped, and triangles drawn again over themselves.
    EXPECT_GT(skipped, 20);
    EXPECT_GT(redrawn, 20);
}

// A level wall drawn again a few depth steps behind a level wall: its pixels pass the test as
// long as the bias covers the steps, and the ceiling must skip them exactly when they do not.
TEST(DepthCeiling, LevelWallsAFewStepsBehindDrawWhileTheBiasCoversTheSteps) {
    for (const bool depth32 : {false, true}) {
        for (const uint32_t bias : {0u, 3u}) {
            for (int steps = -1; steps <= 5; ++steps) {
                SCOPED_TRACE(testing::Message() << (depth32 ? "32" : "16") << "-bit, bias " << bias
                                                << ", " << steps << " steps behind");
                DepthBuffer depth(depth32);
                std::vector<uint8_t> target(kWidth * kRows * 2);
                PixelState s = StateOf(depth, target);
                const uint32_t held = depth32 ? 5000000 : 20000;
                for (int y = 0; y < kRows; ++y) {
                    for (int x = 0; x < kWidth; ++x) depth.Set(x, y, held);
                }
                s.depthBias = bias;
                s.diffuse = 0xFFFFFF;
                std::vector<DepthCeiling> ceilings = CeilingsOfBands();
                const float z = static_cast<float>(static_cast<int>(held) + steps) / s.depthScale;
                for (const Triangle& t : Wall(z, 0.0f)) Draw(s, t, &ceilings);
                const bool drawn = std::any_of(target.begin(), target.end(),
                                               [](uint8_t byte) { return byte != 0; });
                EXPECT_EQ(drawn, steps <= static_cast<int>(bias));
            }
        }
    }
}

}  // namespace
}  // namespace platform::raster

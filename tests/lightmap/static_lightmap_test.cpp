/*
 * Tests the static light bake in three stages: one light on one texel, the blur on bare pixel
 * arrays, and CalculateLightmap on a whole 4 x 4 lightmap. The last stage joins the first two,
 * since the file receives the lit colours and the texture surface their blurred version. Much of
 * the state is global, among it shadowsOff, the shadow cache with its counters, the ambient colour
 * and the planted surface faults, so fixtures and cases reset what they depend on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "level/textures.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/lightmap_filters.h"
#include "lightmap/texel_lighting.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

// ---- One texel, one light ----

// A floor 100 x 100 in the plane z = 0 facing up, and a texel in its middle.
class TexelLightingTest : public ::testing::Test {
protected:
    // The blocker covers x and y from 40 to 60 at z = 5. The tests that are not about shadows keep
    // texel and light at y = 20, where no ray can meet it.
    void SetUp() override {
        LevelBuilder builder;
        builder.AddObject(Quad("floor", {0, 0, 0}, {100, 0, 0}, {0, 100, 0}));
        builder.AddObject(Quad("blocker", {40, 40, 5}, {20, 0, 0}, {0, 20, 0}));
        UseLevel(builder);
        shadowsOff = 0;
    }
    void TearDown() override {
        // The shadow test ends on a case that sets this to 1, which would otherwise switch off the
        // rays for whatever runs next.
        shadowsOff = 0;
        ReleaseUsedLevel();
    }
    LightmapTexel texel = {};
    // The texel steps as the editor's builds run them: on the loaded level, with its shadow
    // cache and counters, casting rays unless shadowsOff.
    static ShadowState EditorShadows() {
        // This is a copy, so a caller that wants to keep the cache and counters must store it back
        // after the call.
        ShadowState shadows = levelLightmaps.shadows;
        shadows.castsRays = shadowsOff == 0;
        return shadows;
    }
    static int TexelContribution(const LightmapTexel& texel, const Light& light,
                                 uint32_t contribution[3]) {
        ShadowState shadows = EditorShadows();
        // The :: reaches the function under test, which the member of the same name hides here.
        const int facing = ::TexelContribution(TheLevel(), texel, light, contribution, shadows);
        // Without storing the copy back, a hit or miss counted during the call would be lost to
        // the test that checks the counters.
        levelLightmaps.shadows = shadows;
        return facing;
    }
    static void LightTexel(uint8_t pixel[3], const LightmapTexel& texel, const Light& light) {
        ShadowState shadows = EditorShadows();
        ::LightTexel(TheLevel(), pixel, texel, light, shadows);
        levelLightmaps.shadows = shadows;
    }
};

TEST_F(TexelLightingTest, ContributionFollowsAngleRangeAndFalloff) {
    struct Case {
        const char* what;
        Point texel, light;
        float range;
        uint32_t falloff;
        float rangeSquared;  // negative: range x range
        int facing;
        uint32_t low[3], high[3];
    };
    // Fractions are cut off, not rounded. Half the range leaves 1 - 0.5 of a linear light, so 255
    // gives 127.5 and is stored as 127; a quadratic one keeps 1 - 0.25, so 255 gives 191.25 and 50
    // gives 37.5, stored as 191 and 37. The range itself is already outside: a light exactly that
    // far away adds 0 but still counts as facing the texel.
    const Case cases[] = {
        // Straight above: the cosine may round just below 1.
        {"straight above",
         {70, 20, 0},
         {70, 20, 10},
         100,
         FalloffNone,
         -1,
         1,
         {254, 49, 6},
         {255, 50, 7}},
        {"linear at half range",
         {70, 20, 0},
         {70, 20, 50},
         100,
         FalloffLinear,
         -1,
         1,
         {127, 25, 3},
         {127, 25, 3}},
        {"quadratic at half range",
         {70, 20, 0},
         {70, 20, 50},
         100,
         FalloffQuadratic,
         -1,
         1,
         {191, 37, 5},
         {191, 37, 5}},
        {"unknown falloff is none",
         {70, 20, 0},
         {70, 20, 50},
         100,
         7,
         -1,
         1,
         {254, 49, 6},
         {255, 50, 7}},
        // cos 45 degrees x 255 = 180.3
        {"at 45 degrees",
         {70, 20, 0},
         {80, 20, 10},
         100,
         FalloffNone,
         -1,
         1,
         {180, 35, 4},
         {180, 35, 4}},
        {"exactly at range",
         {70, 20, 0},
         {70, 20, 10},
         10,
         FalloffNone,
         -1,
         1,
         {0, 0, 0},
         {0, 0, 0}},
        {"beyond range", {70, 20, 0}, {70, 20, 20}, 10, FalloffNone, -1, 1, {0, 0, 0}, {0, 0, 0}},
        {"behind the face", {70, 20, 0}, {70, 20, -10}, 100, FalloffNone, -1, 0, {}, {}},
        {"in the face's plane", {70, 20, 0}, {80, 20, 0}, 100, FalloffNone, -1, 0, {}, {}},
        // 0 / 0 in the falloff: such a light adds nothing.
        {"linear with range 0",
         {70, 20, 0},
         {70, 20, 10},
         0,
         FalloffLinear,
         -1,
         1,
         {0, 0, 0},
         {0, 0, 0}},
        {"quadratic with squared range 0",
         {70, 20, 0},
         {70, 20, 10},
         10,
         FalloffQuadratic,
         0,
         1,
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Light light{};
        SetLight(light, {c.light, {255, 50, 7}, c.range, c.falloff});
        // The override comes after SetLight so that it is not overwritten, which lets a light have
        // range 10 and squared range 0 at once.
        if (c.rangeSquared >= 0) light.rangeSquared = c.rangeSquared;
        const LightmapTexel texel = TexelOn(0, 0, c.texel);
        // 999 lies above every upper limit, so a facing light that leaves a channel unwritten
        // fails the check.
        uint32_t contribution[3] = {999, 999, 999};
        ASSERT_EQ(TexelContribution(texel, light, contribution), c.facing);
        // When the light is behind the face or in its plane, the return value is the whole answer
        // and the contribution is not looked at.
        if (!c.facing) continue;
        for (int ch = 0; ch < 3; ++ch) {
            EXPECT_GE(contribution[ch], c.low[ch]) << "channel " << ch;
            EXPECT_LE(contribution[ch], c.high[ch]) << "channel " << ch;
        }
    }
}

TEST_F(TexelLightingTest, EveryLightInFrontAppliesTheCapOthersLeaveThePixel) {
    struct Case {
        const char* what;
        uint8_t start;
        Point light;
        float range;
        uint32_t falloff;
        uint8_t result[3];
    };
    // The cap works on each channel alone: from 100, the additions 100, 50 and 3 give 200, 150 and
    // 103, and just the first is cut to 180. Whether it applies at all depends on facing, not on
    // reach, so an ambient of 200 drops to 180 under a light out of range but survives one behind
    // the face.
    const Case cases[] = {
        {"out of range caps an ambient above 180",
         200,
         {70, 20, 50},
         10,
         FalloffNone,
         {180, 180, 180}},
        {"behind leaves it", 200, {70, 20, -50}, 100, FalloffNone, {200, 200, 200}},
        {"in the plane leaves it", 200, {90, 20, 0}, 100, FalloffNone, {200, 200, 200}},
        {"exactly at range adds nothing", 20, {70, 20, 10}, 10, FalloffNone, {20, 20, 20}},
        // Linear at half range adds 100, 50, 3 for the colour 200, 100, 7.
        {"adds below the cap", 20, {70, 20, 50}, 100, FalloffLinear, {120, 70, 23}},
        {"saturates at 180", 100, {70, 20, 50}, 100, FalloffLinear, {180, 150, 103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Light light{};
        SetLight(light, {c.light, {200, 100, 7}, c.range, c.falloff});
        // The pixel starts out as the ambient, to which LightTexel adds in place.
        uint8_t pixel[3] = {c.start, c.start, c.start};
        LightTexel(pixel, TexelOn(0, 0, {70, 20, 0}), light);
        EXPECT_EQ(pixel[0], c.result[0]);
        EXPECT_EQ(pixel[1], c.result[1]);
        EXPECT_EQ(pixel[2], c.result[2]);
    }
}

TEST_F(TexelLightingTest, ShadowRaysOnlyWhenBothSwitchesAllowThem) {
    // The blocker at z = 5 lies between the light and the texel.
    struct Case {
        const char* what;
        uint32_t off, castShadows;
        uint32_t contribution, misses;
    };
    const Case cases[] = {
        {"shadows cast", 0, 1, 0, 1},
        {"light casts none", 0, 0, 255, 0},
        {"shadows switched off", 1, 1, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetShadowCache();
        // The LightTexel call at the end of a case casts the same ray again after the counts were
        // checked, so without this reset its outcome would leak into the next case's numbers.
        cacheHits = cacheMisses = 0;
        shadowsOff = c.off;
        Light light{};
        // The ray runs straight down and crosses the blocker at t = 0.5, in the middle of the quad
        // and so on the diagonal its two faces share. One miss means a full search found the
        // blocker; no miss means that no blocked ray was counted.
        SetLight(light, {{50, 50, 10}, {255, 255, 255}, 100, FalloffNone, c.castShadows});
        uint32_t contribution[3];
        ASSERT_EQ(TexelContribution(TexelOn(0, 0, {50, 50, 0}), light, contribution), 1);
        EXPECT_EQ(contribution[0], c.contribution);
        EXPECT_EQ(cacheMisses, c.misses);
        EXPECT_EQ(cacheHits, 0u);
        // A blocked light still brings an ambient above the cap down to it.
        uint8_t pixel[3] = {200, 200, 200};
        LightTexel(pixel, TexelOn(0, 0, {50, 50, 0}), light);
        EXPECT_EQ(pixel[0], 180);
    }
}

// ---- The blur ----

std::vector<uint8_t> RandomPixels(uint32_t n, uint32_t seed) {
    // The standard fixes the sequence of mt19937 for a given seed, so the same pixels come out on
    // every platform and a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(3 * n * n);
    // Green stays below 255 so no pixel is the marker by chance.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = random() % (i % 3 == 1 ? 200 : 256);
    return pixels;
}

// Rows and columns beyond the border are clamped to it. Around (0, 0) the offsets -1, 0, 1 become
// 0, 0, 1 both ways, so the corner counts 2 x 2 times, the side neighbours twice and the diagonal
// once: 9 in all. The integer division drops the remainder.
TEST(BlurLightmapTest, CornersCountTheirBorderNeighboursMoreThanOnce) {
    const uint32_t n = 4;
    const std::vector<uint8_t> source = RandomPixels(n, 7);
    std::vector<uint8_t> blurred(source.size());
    BlurLightmap(source.data(), blurred.data(), n);
    auto at = [&](uint32_t row, uint32_t column, int c) {
        return uint32_t{source[3 * (row * n + column) + c]};
    };
    for (int c = 0; c < 3; ++c) {
        // Corner (0, 0): itself four times, right and lower neighbours twice, the diagonal once.
        EXPECT_EQ(blurred[c],
                  (4 * at(0, 0, c) + 2 * at(0, 1, c) + 2 * at(1, 0, c) + at(1, 1, c)) / 9);
        // Interior (1, 2): the plain 3 x 3 mean.
        uint32_t sum = 0;
        // Rows 0 to 2 and columns 1 to 3 all lie inside the 4 x 4 picture, so nothing is clamped
        // and each pixel counts once.
        for (uint32_t r = 0; r <= 2; ++r) {
            for (uint32_t k = 1; k <= 3; ++k) sum += at(r, k, c);
        }
        EXPECT_EQ(blurred[3 * (1 * n + 2) + c], sum / 9);
    }
}

// The divisor must shrink along with the sum. The centre is the corner's diagonal neighbour,
// counted once, so 8 of the 9 positions remain; dividing by 9 would darken the pixels around a
// marker.
TEST(BlurLightmapTest, MarkerPixelsPassUnchangedAndAreLeftOutOfAverages) {
    const uint32_t n = 3;
    std::vector<uint8_t> source = RandomPixels(n, 11);
    CopyPixel(&source[3 * 4], EmptyMarker);  // the centre
    std::vector<uint8_t> blurred(source.size());
    BlurLightmap(source.data(), blurred.data(), n);
    EXPECT_TRUE(IsEmptyMarker(&blurred[3 * 4]));
    auto at = [&](uint32_t i, int c) { return uint32_t{source[3 * i + c]}; };
    for (int c = 0; c < 3; ++c) {
        // Corner (0, 0) without its diagonal neighbour: 8 positions count.
        EXPECT_EQ(blurred[c], (4 * at(0, c) + 2 * at(1, c) + 2 * at(3, c)) / 8);
    }
}

// ---- Whole lightmaps ----

class CalculateLightmapTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    // Planted lock failures are global and would otherwise make a later test's surfaces fail.
    void TearDown() override { platform::SurfaceFaults::Reset(); }
    // The level of one 4 x 4 lightmap "lm.bmp" with the given objects.
    static LevelBuilder Builder(const std::vector<ObjectSpec>& objects) {
        LevelBuilder builder;
        builder.AddTexture("lm.bmp");
        for (const ObjectSpec& object : objects) builder.AddObject(object);
        return builder;
    }
    static ObjectSpec Floor() { return Quad("floor", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}); }
    // Half the width in space goes with half the width in the texture, so this quad covers columns
    // 0 and 1 of the four and leaves columns 2 and 3 without a face.
    static ObjectSpec LeftHalf() {
        return Quad("left", {0, 0, 0}, {2, 0, 0}, {0, 4, 0}, 0, 0, 0, 0.5f, 1);
    }
    // The order is blue, green, red. The tests call this after building the scene; those that do
    // not call it expect an ambient of 20.
    static void SetAmbient(uint8_t blue, uint8_t green, uint8_t red) {
        ambientColor[0] = blue, ambientColor[1] = green, ambientColor[2] = red;
    }
    // Gives each test its own directory, so the check that no bitmap was written cannot trip over
    // a file from another test. It outlives the scene, which is local to the test body.
    ScopedTestDir dir;
};

TEST_F(CalculateLightmapTest, CapsOnlyTexelsThatSomeStaticLightFaces) {
    // Left half faces up, right half faces down; a light above reaches the lightmap only
    // through texel (0, 0), which lies exactly at its range and so gets no light.
    const ObjectSpec down = Quad("down", {2, 0, 0}, {0, 4, 0}, {2, 0, 0}, 0, 0.5f, 0, 1, 1);
    LightmapScene scene(Builder({LeftHalf(), down}));
    SetAmbient(200, 200, 200);
    scene.AddLight({{0.5f, 0.5f, 1}, {255, 255, 255}, 1});
    // A dynamic light is never baked, so it caps nothing either.
    scene.AddLight({{3, 2, 1}, {255, 255, 255}, 100, FalloffNone, 1, 1});
    ASSERT_EQ(CalculateLightmap(0), 1);
    const std::vector<Colour> file = ReadLightmapFile("data/lm.bmp");
    ASSERT_EQ(file.size(), 16u);
    for (uint32_t i = 0; i < 16; ++i) {
        // Columns 0 and 1 face the static light and drop to the cap although it adds nothing to
        // them; columns 2 and 3 face down and keep 200.
        const uint8_t expected = i % 4 < 2 ? 180 : 200;
        EXPECT_EQ(file[i], (Colour{expected, expected, expected})) << "texel " << i;
    }
}

TEST_F(CalculateLightmapTest, FileGetsTheLitColoursSurfaceTheBlurredOnes) {
    LightmapScene scene(Builder({Floor()}));
    // Only texel (1, 1) is in range, straight below the light.
    scene.AddLight({{1.5f, 1.5f, 0.5f}, {255, 255, 255}, 0.9f});
    // Restarting the log drops whatever building the scene wrote, so the exact comparison sees
    // CalculateLightmap's own lines. The pitch of 8 is 4 texels of 2 bytes.
    StartTestLog();
    ASSERT_EQ(CalculateLightmap(0), 1);
    EXPECT_EQ(StopTestLog(), "Calculate LM\n\ndim = 4 4, pitch = 8\nCreating bmp <lm.bmp>\n");

    const std::vector<Colour> file = ReadLightmapFile("data/lm.bmp");
    const std::vector<uint16_t> surface = SurfaceWords(*textureSurfaces[0]);
    ASSERT_EQ(file.size(), 16u);
    ASSERT_EQ(surface.size(), 16u);
    for (uint32_t row = 0; row < 4; ++row) {
        for (uint32_t column = 0; column < 4; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            // 20 + 255 is cut to the cap of 180. Clamping in the blur repeats border texels only,
            // and (1, 1) is not one, so it counts exactly once even for the corner (0, 0).
            const uint8_t lit = row == 1 && column == 1 ? 180 : 20;
            // (8 x 20 + 180) / 9 wherever texel (1, 1) is among the nine.
            const uint8_t blurred = row <= 2 && column <= 2 ? 37 : 20;
            EXPECT_EQ(file[row * 4 + column], (Colour{lit, lit, lit}));
            EXPECT_EQ(surface[row * 4 + column], Rgb565({blurred, blurred, blurred}));
        }
    }
}

TEST_F(CalculateLightmapTest, UncoveredTexelsTakeTheColourOfTheirSource) {
    // Columns 2 and 3 are uncovered; both take column 1 of their row as source.
    LightmapScene scene(Builder({LeftHalf()}));
    scene.AddLight({{0.5f, 0.5f, 1}, {100, 100, 100}, 10, FalloffLinear});
    ASSERT_EQ(CalculateLightmap(0), 1);
    const std::vector<Colour> file = ReadLightmapFile("data/lm.bmp");
    ASSERT_EQ(file.size(), 16u);
    for (uint32_t row = 0; row < 4; ++row) {
        // The source must have received light, or the two comparisons below would hold for plain
        // ambient as well.
        EXPECT_NE(file[row * 4 + 1], (Colour{20, 20, 20}));
        EXPECT_EQ(file[row * 4 + 2], file[row * 4 + 1]);
        EXPECT_EQ(file[row * 4 + 3], file[row * 4 + 1]);
    }
    // The rows must differ, about 80 in row 0 against 40 in row 3, or a colour copied from the
    // wrong row would go unnoticed.
    EXPECT_NE(file[1], file[13]);
}

// Here every texel is a marker, so no position would be left to average and the divisor would be
// 0; passing markers straight through avoids that division.
TEST_F(CalculateLightmapTest, MarkerColouredAmbientPassesTheBlurUnchanged) {
    LightmapScene scene(Builder({Floor()}));
    SetAmbient(EmptyMarker[0], EmptyMarker[1], EmptyMarker[2]);
    ASSERT_EQ(CalculateLightmap(0), 1);
    for (const Colour& c : ReadLightmapFile("data/lm.bmp")) EXPECT_EQ(c, (Colour{255, 0, 255}));
    // Full red, no green and full blue in 5, 6 and 5 bits: 31 x 2048 + 31 = 0xF81F.
    for (uint16_t word : SurfaceWords(*textureSurfaces[0])) EXPECT_EQ(word, 0xF81F);
}

TEST_F(CalculateLightmapTest, SurfaceThatStaysLockedFailsTheStepInsteadOfHanging) {
    LightmapScene scene(Builder({Floor()}));
    StartTestLog();
    // CalculateLightmap gives up after 1000 tries, so this many failures use up all of them, while
    // the 999 further down leave the last try to succeed.
    platform::SurfaceFaults::FailLocks(1000);
    EXPECT_EQ(CalculateLightmap(0), 0);
    // The lock has to come before anything is written: a failure leaves neither a file nor a
    // changed surface.
    EXPECT_FALSE(std::filesystem::exists("data/lm.bmp"));
    EXPECT_EQ(StopTestLog(), "Calculate LM\n\nFailed locking surface\n");
    for (uint16_t word : SurfaceWords(*textureSurfaces[0])) EXPECT_EQ(word, 0);

    // A surface that comes free on the last try is calculated.
    StartTestLog();
    platform::SurfaceFaults::FailLocks(999);
    EXPECT_EQ(CalculateLightmap(0), 1);
    EXPECT_TRUE(std::filesystem::exists("data/lm.bmp"));
}

TEST_F(CalculateLightmapTest, SurfaceThatNoLongerFitsTheGridIsLeftAlone) {
    LightmapScene scene(Builder({Floor()}));
    // The surface is swapped after the scene has built its 4 x 4 grid, so writing by either size
    // would mismatch the other.
    textureSurfaces[0] = platform::Surface::Create(8, 8, platform::PixelFormat::Rgb565());
    StartTestLog();
    EXPECT_EQ(CalculateLightmap(0), 0);
    EXPECT_FALSE(std::filesystem::exists("data/lm.bmp"));
    EXPECT_EQ(StopTestLog(),
              "Calculate LM\n\nSurface (8 x 8, 16 bits) does not fit the 4 x 4 lightmap grid\n");
    // Giving up early must still release the surface, or later attempts to lock it would fail.
    EXPECT_FALSE(textureSurfaces[0]->locked());
}

}  // namespace

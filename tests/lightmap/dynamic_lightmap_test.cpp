#include <gtest/gtest.h>

#include "level/textures.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/lightmap_filters.h"
#include "lightmap_test_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

constexpr int M = -1;  // EmptyMarker in the expected grids

// Expected surface words of a grid of grey levels and markers.
std::vector<uint16_t> Words(const std::vector<int>& grid) {
    std::vector<uint16_t> words;
    for (int v : grid) {
        const uint8_t g = static_cast<uint8_t>(v);
        words.push_back(v == M ? 0xF81F : Rgb565({g, g, g}));
    }
    return words;
}

class DynamicLightmapTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    void TearDown() override {
        platform::SurfaceFaults::Reset();
        dlmBlur = dlmFill = 1;
    }
    // One lightmap "lm.bmp" of the given side; the up-facing quad covers its left half.
    static LevelBuilder LeftHalfLevel() {
        LevelBuilder builder;
        builder.AddTexture("lm.bmp");
        builder.AddObject(Quad("left", {0, 0, 0}, {2, 0, 0}, {0, 4, 0}, 0, 0, 0, 0.5f, 1));
        return builder;
    }
    ScopedTestDir dir;
};

TEST_F(DynamicLightmapTest, FilterSwitchesChooseBlurFillBothOrNeither) {
    // On a 4 x 4 grid whose columns 2 and 3 are uncovered, the light reaches texel (0, 0)
    // alone, adding 90. Lit:      Blurred:
    //   90  0 M M                 40 30 M M
    //    0  0 M M                 20 15 M M
    //    0  0 M M                  0  0 M M
    //    0  0 M M                  0  0 M M
    // and the fill gives each uncovered texel the value of column 1 of its row.
    struct Case {
        uint32_t blur, fill;
        std::vector<int> surface;
    };
    const Case cases[] = {
        {1, 1, {40, 30, 30, 30, 20, 15, 15, 15, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, 0, {40, 30, M, M, 20, 15, M, M, 0, 0, M, M, 0, 0, M, M}},
        {0, 1, {90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 0, {90, 0, M, M, 0, 0, M, M, 0, 0, M, M, 0, 0, M, M}},
    };
    LightmapScene scene(LeftHalfLevel());
    const Light& light =
        scene.AddLight({{0.5f, 0.5f, 0.5f}, {90, 90, 90}, 0.9f, FalloffNone, 1, 1});
    ASSERT_EQ(light.dlmCount, 1u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur << " fill " << c.fill);
        dlmBlur = c.blur;
        dlmFill = c.fill;
        EXPECT_EQ(CalculateDynamicLightmap(light), 1);
        EXPECT_EQ(SurfaceWords(*light.dlmSurfaces[0]), Words(c.surface));
    }
    // The static lightmap and its file are not touched.
    EXPECT_EQ(SurfaceWords(*textureSurfaces[0]), std::vector<uint16_t>(16, 0));
    EXPECT_FALSE(std::filesystem::exists("data/lm.bmp"));
}

TEST_F(DynamicLightmapTest, TexelWithoutDataWithinTwoStepsStaysMarkedOrTurnsBlack) {
    // 8 x 8: columns 0 to 3 covered; 4 and 5 find column 3, 6 and 7 find nothing.
    LightmapScene scene(LeftHalfLevel(), {{8, 8}});
    const Light& light = scene.AddLight({{1, 2, 3}, {200, 150, 100}, 50, FalloffNone, 1, 1});
    struct Case {
        uint32_t blur;
        uint16_t farWord;
    };
    for (const Case& c : {Case{1, 0xF81F}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << "blur " << c.blur);
        dlmBlur = c.blur;
        dlmFill = 1;
        ASSERT_EQ(CalculateDynamicLightmap(light), 1);
        const std::vector<uint16_t> words = SurfaceWords(*light.dlmSurfaces[0]);
        for (uint32_t row = 0; row < 8; ++row) {
            const uint16_t* r = &words[row * 8];
            EXPECT_NE(r[3], 0);
            EXPECT_EQ(r[4], r[3]);
            EXPECT_EQ(r[5], r[3]);
            EXPECT_EQ(r[6], c.farWord);
            EXPECT_EQ(r[7], c.farWord);
        }
    }
}

TEST_F(DynamicLightmapTest, LogsEachSlotAndSkipsSlotsWithoutASurface) {
    // Two lightmaps the light reaches; the surface of the second cannot be made.
    LevelBuilder builder;
    builder.AddTexture("a.bmp");
    builder.AddTexture("b.bmp");
    builder.AddObject(Quad("a", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 0));
    builder.AddObject(Quad("b", {4, 0, 0}, {4, 0, 0}, {0, 4, 0}, 1));
    LightmapScene scene(builder);
    platform::SurfaceFaults::FailCreations(1, 1);
    const Light& light = scene.AddLight({{4, 2, 2}, {90, 90, 90}, 50, FalloffNone, 1, 1});
    ASSERT_EQ(light.dlmCount, 2u);
    ASSERT_TRUE(light.dlmSurfaces[0]);
    ASSERT_FALSE(light.dlmSurfaces[1]);
    StartTestLog();
    EXPECT_EQ(CalculateDynamicLightmap(light), 1);
    EXPECT_EQ(StopTestLog(), "Calculate DLM\n\ndim = 4 4, pitch = 8\n");
}

TEST_F(DynamicLightmapTest, LightWithoutSlotsOnlyLogs) {
    LightmapScene scene(LeftHalfLevel());
    const Light& light = scene.AddLight({{1, 1, -5}, {90, 90, 90}, 50, FalloffNone, 1, 1});
    ASSERT_EQ(light.dlmCount, 0u);
    StartTestLog();
    EXPECT_EQ(CalculateDynamicLightmap(light), 1);
    EXPECT_EQ(StopTestLog(), "Calculate DLM\n\n");
}

TEST_F(DynamicLightmapTest, SlotThatStaysLockedFailsWithoutHanging) {
    LightmapScene scene(LeftHalfLevel());
    const Light& light = scene.AddLight({{1, 1, 1}, {90, 90, 90}, 50, FalloffNone, 1, 1});
    StartTestLog();
    platform::SurfaceFaults::FailLocks(1000);
    EXPECT_EQ(CalculateDynamicLightmap(light), 0);
    EXPECT_EQ(StopTestLog(), "Calculate DLM\n\nFailed locking surface\n");
}

TEST_F(DynamicLightmapTest, ShadowRaysCountAsForAStaticLight) {
    // A blocker over the whole floor, turned toward the light above it.
    LevelBuilder builder;
    builder.AddTexture("lm.bmp");
    builder.AddObject(Quad("floor", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}));
    builder.AddObject(Quad("blocker", {-1, -1, 1}, {6, 0, 0}, {0, 6, 0}, 1));
    builder.AddTexture("blocker.bmp");
    LightSpec objectShape{{1.5f, 1.5f, 2}, {90, 90, 90}, 50, FalloffNone, 1, 1};

    uint32_t dynamicHits, dynamicMisses;
    {
        LightmapScene scene(builder);
        CalculateDynamicLightmap(scene.AddLight(objectShape));
        dynamicHits = cacheHits;
        dynamicMisses = cacheMisses;
    }
    objectShape.isDynamic = 0;
    LightmapScene scene(builder);
    scene.AddLight(objectShape);
    CalculateLightmap(0);
    EXPECT_GT(dynamicMisses, 0u);
    EXPECT_EQ(dynamicHits + dynamicMisses, 16u);  // every floor texel is blocked
    EXPECT_EQ(cacheHits, dynamicHits);
    EXPECT_EQ(cacheMisses, dynamicMisses);
}

TEST(FillEmptyPixelsTest, CandidatesComeFromTheSourceOnly) {
    // Row of 5: data only in column 0. Column 1 finds it at distance 1, column 2 at distance 2;
    // columns 3 and 4 find nothing, even though column 2 is filled in the same pass.
    const uint32_t n = 5;
    std::vector<uint8_t> source(3 * n * n), destination(3 * n * n, 7);
    for (uint32_t i = 0; i < n * n; ++i) CopyPixel(&source[3 * i], EmptyMarker);
    const uint8_t data[3] = {1, 2, 3};
    for (uint32_t row = 0; row < n; ++row) CopyPixel(&source[3 * row * n], data);
    FillEmptyPixels(source.data(), destination.data(), n);
    for (uint32_t row = 0; row < n; ++row) {
        for (uint32_t column = 0; column < n; ++column) {
            const uint8_t* pixel = &destination[3 * (row * n + column)];
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            EXPECT_EQ(pixel[0], column <= 2 ? 1 : 7);
            EXPECT_EQ(pixel[2], column <= 2 ? 3 : 7);
        }
    }
}

}  // namespace

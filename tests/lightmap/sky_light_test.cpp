// The sky's light: an open surface gets the cosine-weighted mean of the sky over its
// hemisphere (the sky's colour under a uniform sky), a room gets it only through its window,
// in agreement with a plain path tracer, a sealed room none; it bounces, and bakes the same
// bytes on any number of threads and the plain way.

#include "lightmap/sky_light.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "level/textures.h"
#include "lightmap/bake_settings.h"
#include "lightmap/quality_bake.h"
#include "lightmap/ray_scene.h"
#include "lightmap_test_level.h"
#include "reference_tracer.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

using Sky = std::array<float, 3>;  // red, green, blue

constexpr float kSide = 10;    // the room's floor is kSide x kSide
constexpr float kHeight = 4;   // and its ceiling this high
constexpr float kWindow = 4;   // the window in the ceiling's middle, kWindow x kWindow
constexpr uint32_t kFloorTexels = 32;

// A room of inward-facing walls, its floor on lightmap texture 1 (the first lightmap); the
// ceiling made of four pieces around a square window, or whole without `window`.
LevelBuilder Room(bool window) {
    LevelBuilder builder;
    builder.AddTexture("base.bmp");
    for (int i = 1; i <= 9; ++i) builder.AddTexture("lm" + std::to_string(i) + ".bmp");
    const float s = kSide, h = kHeight;
    builder.AddObject(Quad("floor", {0, 0, 0}, {s, 0, 0}, {0, s, 0}, 1));
    builder.AddObject(Quad("west", {0, 0, 0}, {0, s, 0}, {0, 0, h}, 2));
    builder.AddObject(Quad("east", {s, 0, 0}, {0, 0, h}, {0, s, 0}, 3));
    builder.AddObject(Quad("south", {0, 0, 0}, {0, 0, h}, {s, 0, 0}, 4));
    builder.AddObject(Quad("north", {0, s, 0}, {s, 0, 0}, {0, 0, h}, 5));
    if (!window) {
        builder.AddObject(Quad("ceiling", {0, 0, h}, {0, s, 0}, {s, 0, 0}, 6));
        return builder;
    }
    const float a = (s - kWindow) / 2, b = a + kWindow;  // the window's sides
    builder.AddObject(Quad("ceiling south", {0, 0, h}, {0, a, 0}, {s, 0, 0}, 6));
    builder.AddObject(Quad("ceiling north", {0, b, h}, {0, a, 0}, {s, 0, 0}, 7));
    builder.AddObject(Quad("ceiling west", {0, a, h}, {0, kWindow, 0}, {a, 0, 0}, 8));
    builder.AddObject(Quad("ceiling east", {b, a, h}, {0, kWindow, 0}, {a, 0, 0}, 9));
    return builder;
}

std::vector<TextureSize> RoomSizes() {
    std::vector<TextureSize> sizes = {{4, 4}, {kFloorTexels, kFloorTexels}};
    for (int i = 2; i <= 9; ++i) sizes.push_back({16, 16});
    return sizes;
}

// The floor texel (row, column) of the first lightmap and its centre.
struct FloorTexel {
    uint32_t row, column;
    size_t Index() const { return size_t{row} * kFloorTexels + column; }
    ReferenceTracer::Vector Centre() const {
        return {(column + 0.5) * kSide / kFloorTexels, (row + 0.5) * kSide / kFloorTexels, 0};
    }
};

// Every covered texel of the lightmap: its sky light, blue, green, red.
std::vector<std::array<float, 3>> CoveredLight(const Lightmap& lightmap,
                                               const std::vector<float>& light) {
    std::vector<std::array<float, 3>> covered;
    for (size_t t = 0; t < size_t{lightmap.size} * lightmap.size; ++t) {
        if (lightmap.texels[t].object) {
            covered.push_back({light[3 * t], light[3 * t + 1], light[3 * t + 2]});
        }
    }
    return covered;
}

TEST(SkyLight, AnOpenSurfaceGetsTheCosineWeightedMeanOfTheSky) {
    // Over a floor the cosine-weighted height of a direction averages 2/3; over a wall, facing
    // sideways with half its hemisphere below the horizon, 2 / (3 pi).
    const double wallHeight = 2 / (3 * M_PI);
    struct Case {
        const char* name;
        bool wall;
        Sky zenith, horizon;
        double height;  // the mean height of the directions the sky comes from
    };
    const Case cases[] = {
        {"uniform sky over a floor", false, {60, 90, 120}, {60, 90, 120}, 0},
        {"blended sky over a floor", false, {30, 60, 150}, {90, 90, 30}, 2.0 / 3},
        {"zenith alone over a floor", false, {0, 0, 100}, {0, 0, 0}, 2.0 / 3},
        {"uniform sky beside a wall", true, {60, 90, 120}, {60, 90, 120}, 0},
        {"blended sky beside a wall", true, {30, 60, 150}, {90, 90, 30}, wallHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTestDir dir;
        LevelBuilder builder;
        builder.AddTexture("base.bmp");
        builder.AddTexture("lm1.bmp");
        builder.AddObject(c.wall ? Quad("wall", {0, 0, 0}, {0, kSide, 0}, {0, 0, kSide}, 1)
                                 : Quad("floor", {0, 0, 0}, {kSide, 0, 0}, {0, kSide, 0}, 1));
        LightmapScene scene(builder, {{4, 4}, {16, 16}});
        const RayScene rays(TheLevel());
        const Lightmap& lightmap = lightmaps[0];
        const std::vector<float> light = GatherSkyLight(lightmap, c.zenith, c.horizon,
                                                        kDefaultOcclusionRays, rays, 2);
        // Whether all 5 x 5 texels around texel (row, column) are covered. Near the chart's
        // edge a texel lacks the directions its missing neighbours trace, which alone would
        // tilt a blended sky toward the horizon or the zenith by up to a seventh.
        const auto wholeBlock = [&](int64_t row, int64_t column) {
            const int64_t size = lightmap.size;
            for (int64_t r = row - 2; r <= row + 2; ++r) {
                for (int64_t c = column - 2; c <= column + 2; ++c) {
                    if (r < 0 || c < 0 || r >= size || c >= size) return false;
                    if (!lightmap.texels[static_cast<size_t>(r * size + c)].object) return false;
                }
            }
            return true;
        };
        for (int channel = 0; channel < 3; ++channel) {
            const double expected =
                c.horizon[channel] + (double{c.zenith[channel]} - c.horizon[channel]) * c.height;
            uint32_t inside = 0, edge = 0;
            for (uint32_t row = 0; row < lightmap.size; ++row) {
                for (uint32_t column = 0; column < lightmap.size; ++column) {
                    const size_t t = size_t{row} * lightmap.size + column;
                    if (!lightmap.texels[t].object) continue;
                    const double value = light[3 * t + 2 - channel];
                    const bool whole = wholeBlock(row, column);
                    (whole ? inside : edge) += 1;
                    EXPECT_NEAR(value, expected, 0.01 * expected + 1e-9)
                        << row << ", " << column << (whole ? "" : " by the edge") << " channel "
                        << channel;
                }
            }
            EXPECT_GT(inside, 100u);
            EXPECT_GT(edge, 20u);
        }
    }
}

TEST(SkyLight, TheBlendFollowsTheDirectionsHeightAndStopsAtTheHorizon) {
    const Sky zenith = {200, 100, 0}, horizon = {0, 100, 200};
    const float up[3] = {0, 0, 1}, level[3] = {1, 0, 0}, down[3] = {0, 0.6f, -0.8f};
    const float half[3] = {0.8f, 0, 0.6f};
    EXPECT_EQ(SkyColour(zenith, horizon, up), (std::array<double, 3>{200, 100, 0}));
    EXPECT_EQ(SkyColour(zenith, horizon, level), (std::array<double, 3>{0, 100, 200}));
    EXPECT_EQ(SkyColour(zenith, horizon, down), (std::array<double, 3>{0, 100, 200}));
    const std::array<double, 3> between = SkyColour(zenith, horizon, half);
    EXPECT_NEAR(between[0], 120, 1e-4);
    EXPECT_NEAR(between[2], 80, 1e-4);
}

TEST(SkyLight, ARoomIsLitOnlyThroughItsWindowAsAPathTracerSeesIt) {
    ScopedTestDir dir;
    LightmapScene scene(Room(true), RoomSizes());
    const RayScene rays(TheLevel());
    const Sky sky = {100, 100, 100};
    const std::vector<float> floor =
        GatherSkyLight(lightmaps[0], sky, sky, 400, rays, 2);
    ReferenceTracer tracer(0);
    const ReferenceTracer::Vector up = {0, 0, 1};
    // Under the window's middle, under its edge, halfway to the wall, in a corner.
    const FloorTexel texels[] = {{16, 16}, {12, 16}, {16, 6}, {1, 1}, {30, 2}};
    std::vector<double> seen;
    for (const FloorTexel& texel : texels) {
        const double baked = floor[3 * texel.Index()] / sky[0];
        const double traced = tracer.Unoccluded(texel.Centre(), up, INFINITY, 20000);
        printf("floor texel (%u, %u): sky share %.3f, traced %.3f\n", texel.row, texel.column,
               baked, traced);
        // Within 0.05 of the share of the hemisphere: the 5 x 5 texels that share their rays
        // span 1.6 units, over which the window's view changes fast near its edge.
        EXPECT_NEAR(baked, traced, 0.05) << texel.row << ", " << texel.column;
        seen.push_back(baked);
    }
    EXPECT_GT(seen[0], 0.2) << "in the window's cone";
    EXPECT_GT(seen[0], seen[2]);
    EXPECT_LT(seen[3], 0.2 * seen[0]) << "far from the window";
    // The ceiling faces away from its own window and sees none of the sky.
    for (uint32_t l = 5; l < lightmapCount; ++l) {
        for (const auto& texel :
             CoveredLight(lightmaps[l], GatherSkyLight(lightmaps[l], sky, sky, 100, rays, 2))) {
            EXPECT_EQ(texel, (std::array<float, 3>{0, 0, 0})) << l;
        }
    }
}

TEST(SkyLight, ASealedRoomGetsNone) {
    ScopedTestDir dir;
    LightmapScene scene(Room(false), RoomSizes());
    const RayScene rays(TheLevel());
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        const auto covered = CoveredLight(
            lightmaps[l], GatherSkyLight(lightmaps[l], {255, 255, 255}, {255, 255, 255},
                                         kDefaultOcclusionRays, rays, 2));
        ASSERT_FALSE(covered.empty());
        for (const auto& texel : covered) EXPECT_EQ(texel, (std::array<float, 3>{0, 0, 0})) << l;
    }
}

std::vector<std::vector<Colour>> BakedFiles(const BakeSettings& settings) {
    for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
    BuildLightmaps(kBuildStatic, settings);
    std::vector<std::vector<Colour>> files;
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        files.push_back(ReadLightmapFile((std::string("data/") + lightmaps[i].name).c_str()));
    }
    return files;
}

BakeSettings SkySettings(uint32_t bounces) {
    BakeSettings settings;
    settings.threads = 1;
    settings.quality.bounces = bounces;
    settings.quality.skyZenith = {40, 80, 160};
    settings.quality.skyHorizon = {120, 110, 90};
    return settings;
}

TEST(SkyLight, BakesTheSameBytesOnOneTwoAndThreeThreadsAndThePlainWay) {
    ScopedTestDir dir;
    LightmapScene scene(Room(true), RoomSizes());
    PaintBaseGrey();
    for (uint32_t bounces : {0u, 2u}) {
        BakeSettings settings = SkySettings(bounces);
        const auto one = BakedFiles(settings);
        for (uint32_t threads : {2u, 3u}) {
            settings.threads = threads;
            EXPECT_EQ(BakedFiles(settings), one) << threads << " threads, " << bounces;
        }
        settings.reference = true;
        EXPECT_EQ(BakedFiles(settings), one) << "the plain way, " << bounces;
        BakeSettings noSky = SkySettings(bounces);
        noSky.quality.skyZenith = noSky.quality.skyHorizon = {0, 0, 0};
        EXPECT_NE(BakedFiles(noSky), one) << bounces;
    }
}

TEST(SkyLight, SkyLightBouncesOntoWhatTheSkyCannotSee) {
    ScopedTestDir dir;
    LightmapScene scene(Room(true), RoomSizes());
    PaintBaseGrey();
    const BaseTextureColours base = ReadBaseTextures(levelLightmaps.tables, textureSurfaces);
    const QualityBake bake(LoadedLevelScene(&base), SkySettings(1), nullptr,
                           levelLightmaps.shadows);
    ASSERT_FALSE(bake.sky().empty());
    // The ceiling: no sky of its own, the floor's sky reflected onto it.
    const uint32_t ceiling = 5;
    const size_t first = bake.numbering().First(ceiling);
    double sky = 0, bounced = 0, floorSky = 0;
    for (size_t t = 0; t < size_t{lightmaps[ceiling].size} * lightmaps[ceiling].size; ++t) {
        if (!lightmaps[ceiling].texels[t].object) continue;
        sky += bake.sky()[3 * (first + t)];
        bounced = std::max<double>(bounced, bake.bounced()[3 * (first + t)]);
    }
    for (size_t t = 0; t < size_t{kFloorTexels} * kFloorTexels; ++t) {
        floorSky = std::max<double>(floorSky, bake.sky()[3 * t]);
    }
    EXPECT_EQ(sky, 0);
    EXPECT_GT(floorSky, 10);
    EXPECT_GT(bounced, 0.02 * floorSky) << "blue bounced from the floor's sky";
    EXPECT_LT(bounced, kGrey * floorSky);
}

TEST(SkyLight, ASealedRoomBakesAsWithoutASky) {
    ScopedTestDir dir;
    LightmapScene scene(Room(false), RoomSizes());
    PaintBaseGrey();
    BakeSettings noSky = SkySettings(1);
    noSky.quality.skyZenith = noSky.quality.skyHorizon = {0, 0, 0};
    EXPECT_EQ(BakedFiles(SkySettings(1)), BakedFiles(noSky));
}

}  // namespace

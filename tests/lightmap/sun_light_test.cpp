// Suns in the bake: parallel light with no range and no falloff, whose shadows fall where the
// geometry of parallel rays puts them, with penumbrae as wide as the sun's disc, the same bytes
// on every way of baking.

#include "lightmap/sun_light.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lightmap/ray_scene.h"
#include "lightmap/shadow_ray.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "lights/light_sun_tag.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

// A 64 x 64 floor at z = 0 on a 64 x 64 lightmap, one unit a texel, centred on the origin, and
// optionally a post: a face 20 high and 6 wide at x = -20 turned toward -x, on its own lightmap.
constexpr uint8_t kAmbient = 20;
constexpr float kPostX = -20, kPostHeight = 20, kPostHalfWidth = 3;

struct Baked {
    std::vector<Colour> file;
    std::vector<Point> positions;  // of the floor's covered texels, the others at infinity
};

LevelBuilder FloorLevel(bool post) {
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddObject(LightmapQuad(-32, -32, 32, 32, 0, 0));
    if (post) {
        builder.AddTexture("post_lm.bmp");
        builder.AddObject(Quad("post", {kPostX, -kPostHalfWidth, 0}, {0, 0, kPostHeight},
                               {0, 2 * kPostHalfWidth, 0}, 1));
    }
    return builder;
}

// Adds a static sun of the colour to the scene's lights, its targets built as a sun's.
Light& AddSun(LightmapScene& scene, const SunDisc& sun, const uint8_t color[3]) {
    LightSpec wanted;
    wanted.position = {0, 0, 10};
    wanted.range = 1;  // a sun has no range: this reaches no texel
    for (int c = 0; c < 3; ++c) wanted.color[c] = color[c];
    Light& light = scene.AddLight(wanted);
    light.sun = sun;
    BuildLightTargets(light);
    return light;
}

Baked BakeFloor(bool post, const SunDisc& sun, const uint8_t color[3],
                const BakeSettings& settings) {
    ScopedTestDir dir;
    LightmapScene scene(FloorLevel(post), {{64, 64}, {8, 8}});
    memset(ambientColor, kAmbient, sizeof ambientColor);
    AddSun(scene, sun, color);
    BuildLightmaps(kBuildStatic | kBuildDynamic, settings);
    Baked baked;
    baked.file = ReadLightmapFile("data/floor_lm.bmp");
    const Lightmap& lightmap = lightmaps[0];
    for (size_t t = 0; t < static_cast<size_t>(lightmap.size) * lightmap.size; ++t) {
        const LightmapTexel& texel = lightmap.texels[t];
        baked.positions.push_back(texel.object ? Point{texel.position[0], texel.position[1], 0}
                                               : Point{1e30f, 1e30f, 0});
    }
    return baked;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

TEST(SunLight, AFloorGetsTheSunsColourTimesTheCosineOfItsAngleEverywhere) {
    struct Case {
        float direction[3];  // where the sun shines; the floor faces +z
        double cosine;       // between the floor's normal and the way to the sun
    };
    const double s60 = std::sin(Radians(60)), c60 = std::cos(Radians(60));
    const double s5 = std::sin(Radians(5)), c5 = std::cos(Radians(5));
    const Case cases[] = {
        {{0, 0, -1}, 1.0},
        {{static_cast<float>(c60), 0, static_cast<float>(-s60)}, s60},
        {{-3, -4, -static_cast<float>(5 * std::sqrt(3.0))}, std::sqrt(3.0) / 2},
        {{0, static_cast<float>(c5), static_cast<float>(-s5)}, s5},
        {{1, 1, 0}, 0.0},  // grazing
        {{1, 0, 1}, 0.0},  // from below the floor
    };
    // Odd channels, so no product lands on a whole number a rounding could cross.
    const uint8_t color[3] = {101, 161, 43};
    BakeSettings settings;
    settings.reference = true;
    for (const Case& c : cases) {
        const SunDisc sun = SunAlong(c.direction, 0);
        double along[3];
        SunDirection(sun, along);
        const double cosine = -along[2];
        ASSERT_NEAR(std::max(cosine, 0.0), c.cosine, 1e-6);
        const Baked baked = BakeFloor(false, sun, color, settings);
        ASSERT_EQ(baked.file.size(), 64u * 64u);
        Colour expected;
        for (int ch = 0; ch < 3; ++ch) {
            const double lit = kAmbient + std::floor(color[ch] * c.cosine);
            expected[ch] = static_cast<uint8_t>(std::min(lit, 180.0));
        }
        for (size_t t = 0; t < baked.file.size(); ++t) {
            ASSERT_EQ(baked.file[t], expected) << "cosine " << c.cosine << ", texel " << t;
        }
    }
}

// The sun shines along +x and down (-z) at 45 degrees: the post's shadow runs from its foot
// along +x for its height, and ends at x = 0.
constexpr float kElevation = 45;
const double kTip = kPostX + kPostHeight / std::tan(Radians(kElevation));

SunDisc SunDown45(float diameter) {
    const float direction[3] = {1, 0, -1};
    return SunAlong(direction, diameter);
}

TEST(SunLight, APostsHardShadowFallsAlongTheSunAndEndsWhereItsTopEdgeSends) {
    LevelBuilder builder = FloorLevel(true);
    UseLevel(builder);
    Light light{};
    light.castShadows = 1;
    light.sun = SunDown45(0);
    light.sun.reach = SunReach(TheLevel());
    ShadowState state{};
    double lastDark = -1e30, firstLit = 1e30;
    for (double x = kPostX + 1; x < 20; x += 1.0 / 32) {
        const float onAxis[3] = {static_cast<float>(x), 0.5f, 0};
        const bool dark = IsOccluded(TheLevel(), light, onAxis, state) != 0;
        if (dark) lastDark = std::max(lastDark, x);
        if (!dark) firstLit = std::min(firstLit, x);
        // Beside the post and behind the sun, nothing.
        const float beside[3] = {static_cast<float>(x), kPostHalfWidth + 0.25f, 0};
        EXPECT_EQ(IsOccluded(TheLevel(), light, beside, state), 0) << x;
        const float before[3] = {static_cast<float>(-x + 2 * kPostX), 0.5f, 0};
        if (before[0] > -32) {
            EXPECT_EQ(IsOccluded(TheLevel(), light, before, state), 0) << x;
        }
    }
    printf("sun: hard shadow ends between %.4f and %.4f (predicted %.4f)\n", lastDark, firstLit,
           kTip);
    EXPECT_NEAR(lastDark, kTip, 1.0 / 16);
    EXPECT_NEAR(firstLit, kTip, 1.0 / 16);
    ReleaseUsedLevel();
}

TEST(SunLight, APostsPenumbraIsAsWideAsTheSunsDiscSeenPastItsTopEdge) {
    LevelBuilder builder = FloorLevel(true);
    UseLevel(builder);
    const RayScene scene(TheLevel());
    for (float diameter : {2.0f, 6.0f, 10.0f}) {
        Light light{};
        light.castShadows = 1;
        light.sun = SunDown45(diameter);
        light.sun.reach = SunReach(TheLevel());
        const double half = diameter / 2.0;
        // The shadow is whole until the disc's top rim clears the edge, and gone once its
        // bottom rim has.
        const double umbra = kPostX + kPostHeight / std::tan(Radians(kElevation + half));
        const double lit = kPostX + kPostHeight / std::tan(Radians(kElevation - half));
        double firstSeen = 1e30, lastHidden = -1e30, halfway = 1e30;
        for (double x = kPostX + 1; x < 20; x += 1.0 / 16) {
            const float point[3] = {static_cast<float>(x), 0.5f, 0};
            const double seen = SunVisibility(light, point, 256, 7, scene);
            if (seen > 0) firstSeen = std::min(firstSeen, x);
            if (seen < 1) lastHidden = std::max(lastHidden, x);
            if (seen >= 0.5) halfway = std::min(halfway, x);
        }
        printf("sun %.0f degrees: penumbra %.3f to %.3f (predicted %.3f to %.3f), half at %.3f\n",
               diameter, firstSeen, lastHidden, umbra, lit, halfway);
        EXPECT_NEAR(firstSeen, umbra, 1.0) << diameter;
        EXPECT_NEAR(lastHidden, lit, 1.0) << diameter;
        EXPECT_NEAR(lastHidden - firstSeen, lit - umbra, 1.0) << diameter;
        EXPECT_NEAR(halfway, kTip, 0.5) << diameter;
    }
    ReleaseUsedLevel();
}

TEST(SunLight, TheBakedShadowFallsWhereItShouldAndEveryWayGivesTheSameBytes) {
    const std::vector<BakePart> cases = BakePartsBeyondDirect();
    const uint8_t color[3] = {100, 100, 100};
    const SunDisc sun = SunDown45(4);
    const uint8_t lit = static_cast<uint8_t>(kAmbient + std::floor(100 * std::sin(Radians(45))));
    for (const BakePart& c : cases) {
        BakeSettings settings;
        settings.quality = c.quality;
        const std::vector<BakeSettings> ways = EveryBakeWay(settings);
        const Baked baked = BakeFloor(true, sun, color, ways[0]);
        ASSERT_EQ(baked.file.size(), 64u * 64u);
        for (size_t t = 0; t < baked.file.size(); ++t) {
            const Point& p = baked.positions[t];
            const bool behind =
                p[0] > kPostX + 2 && p[0] < kTip - 3 && std::fabs(p[1]) < kPostHalfWidth - 1.5;
            const bool clear =
                p[0] < kPostX - 2 || p[0] > kTip + 3 || std::fabs(p[1]) > kPostHalfWidth + 1.5;
            if (behind && c.quality.bounces == 0) {
                EXPECT_EQ(baked.file[t][0], kAmbient) << c.what << " at " << p[0] << ", " << p[1];
            }
            if (clear && c.quality.bounces == 0) {
                EXPECT_EQ(baked.file[t][0], lit) << c.what << " at " << p[0] << ", " << p[1];
            }
        }
        for (size_t w = 1; w < ways.size(); ++w) {
            EXPECT_EQ(BakeFloor(true, sun, color, ways[w]).file, baked.file)
                << c.what << ", indexed on " << ways[w].threads << " threads";
        }
    }
}

}  // namespace

// Spot lights in the bake: a spot above a floor lights the disc its cone cuts out, with the
// point light's falloff inside it, in every part of the bake and on every way of baking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lightmap/spot_cone_factor.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

// A 64 x 64 floor at z = 0 on a 64 x 64 lightmap, one unit a texel, centred on the origin, and a
// light 20 above its middle shining straight down, reaching 60 with linear falloff.
constexpr float kHeight = 20;
// The floor's corners are about 49.5 from the light, inside this range, so darkness outside the
// disc comes from the cone and not from the falloff.
constexpr float kRange = 60;
// BakeFloor does not set the ambient, so this must match the one the level is baked with.
constexpr uint8_t kAmbient = 20;
// Straight below, the light adds 100 x (60 - 20) / 60 = 66.7 to the ambient, which stays well
// under the cap of 180, so clamping cannot hide a difference.
constexpr uint8_t kBrightness = 100;
constexpr float kInner = 20, kOuter = 35;  // degrees: the disc's edges at 7.28 and 14.0

struct Baked {
    std::vector<Colour> file;
    std::vector<uint16_t> dynamic;  // the dynamic light's one slot
    std::vector<Point> positions;   // of the covered texels, the others at infinity
    // The positions are left out because they belong to the floor and not to the way it was baked.
    bool operator==(const Baked& other) const {
        return file == other.file && dynamic == other.dynamic;
    }
};

// Bakes the floor in a directory and level of its own and copies the results out before both are
// torn down. The spot and point versions differ in the cone alone, so they can be compared texel
// by texel.
Baked BakeFloor(bool spot, const BakeSettings& settings) {
    ScopedTestDir dir;
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddObject(LightmapQuad(-32, -32, 32, 32, 0, 0));
    LightmapScene scene(builder, {{64, 64}});
    Baked baked;
    // The same light twice: the static one ends up in the lightmap file, the dynamic one in its
    // own surface.
    for (uint32_t isDynamic : {0u, 1u}) {
        LightSpec wanted;
        wanted.position = {0, 0, kHeight};
        wanted.color[0] = wanted.color[1] = wanted.color[2] = kBrightness;
        wanted.range = kRange;
        wanted.falloff = FalloffLinear;
        wanted.isDynamic = isDynamic;
        Light& light = scene.AddLight(wanted);
        light.radius = 1;
        // The axis has length 2, so the expected disc comes out only if the length of the
        // direction does not matter.
        if (spot) light.spot = SpotCone{true, {0, 0, -2}, kInner, kOuter};
    }
    BuildLightmaps(kBuildStatic | kBuildDynamic, settings);
    baked.file = ReadLightmapFile("data/floor_lm.bmp");
    // The dynamic light is found by its place in the list, two steps from LightList, so this
    // depends on the order in which the loop above adds the lights.
    const Light& dynamic = *LightList->next->next;
    // Without exactly one surface the vector stays empty, which the size assertion in the disc
    // test reports.
    if (dynamic.dlmCount == 1 && dynamic.dlmSurfaces[0]) {
        baked.dynamic = SurfaceWords(*dynamic.dlmSurfaces[0]);
    }
    const Lightmap& lightmap = lightmaps[0];
    for (size_t t = 0; t < static_cast<size_t>(lightmap.size) * lightmap.size; ++t) {
        const LightmapTexel& texel = lightmap.texels[t];
        baked.positions.push_back(texel.object ? Point{texel.position[0], texel.position[1], 0}
                                               : Point{1e30f, 1e30f, 0});
    }
    return baked;
}

double Radius(const Point& p) {
    return std::hypot(double{p[0]}, double{p[1]});
}

double EdgeAt(float degrees) {
    return kHeight * std::tan(degrees * std::numbers::pi / 180);
}

TEST(SpotLight, TheConeFactorIsOneInsideZeroOutsideAndSmoothBetween) {
    const SpotCone cone{true, {0, 0, -3}, 20, 40};
    const double cosInner = std::cos(20 * std::numbers::pi / 180);
    const double cosOuter = std::cos(40 * std::numbers::pi / 180);
    struct Case {
        double degrees;
        double factor;
    };
    const double mid = std::cos(30 * std::numbers::pi / 180);
    // The easing runs on the cosine, not on the angle. At 30 degrees, midway between 20 and 40, t
    // = (0.866 - 0.766) / (0.940 - 0.766) = 0.576 and the factor is about 0.613, where easing on
    // the angle would give 0.5.
    const double t = (mid - cosOuter) / (cosInner - cosOuter);
    const Case cases[] = {
        {0, 1}, {19.9, 1}, {40.1, 0}, {90, 0}, {180, 0}, {30, t * t * (3 - 2 * t)},
    };
    for (const Case& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180;
        // The vector has length 5 and the cone's axis length 3; neither may change the factor.
        const double toPoint[3] = {5 * std::sin(a), 0, -5 * std::cos(a)};
        EXPECT_NEAR(SpotConeFactor(cone, toPoint), c.factor, 1e-12) << c.degrees;
    }
    // Easing the whole way from the axis, on the cosine; and a hard edge.
    const double beside[3] = {1, 0, -1};
    // With edges at 0 and 90 degrees the cosines are 1 and 0, so t is cos 45 = 0.707 itself and
    // the factor about 0.793.
    const double c45 = std::sqrt(0.5);
    EXPECT_NEAR(SpotConeFactor({true, {0, 0, -1}, 0, 90}, beside), c45 * c45 * (3 - 2 * c45),
                1e-12);
    // These lie at 44.97 and 45.03 degrees. With both edges at 45 the smoothstep would divide by
    // zero, so the exact 1 and 0 show that a hard edge is decided without it.
    const double within[3] = {0.999, 0, -1}, past[3] = {1.001, 0, -1};
    EXPECT_EQ(SpotConeFactor({true, {0, 0, -1}, 45, 45}, within), 1.0);
    EXPECT_EQ(SpotConeFactor({true, {0, 0, -1}, 45, 45}, past), 0.0);
}

TEST(SpotLight, ASpotAboveAFloorLightsTheDiscItsConeCutsOutWithThePointLightsFalloff) {
    BakeSettings settings;
    settings.reference = true;
    const Baked spot = BakeFloor(true, settings);
    const Baked point = BakeFloor(false, settings);
    ASSERT_EQ(spot.file.size(), 64u * 64u);
    ASSERT_EQ(spot.dynamic.size(), 64u * 64u);
    const double inner = EdgeAt(kInner), outer = EdgeAt(kOuter);
    const double cosInner = std::cos(kInner * std::numbers::pi / 180);
    const double cosOuter = std::cos(kOuter * std::numbers::pi / 180);
    // Each bound starts at the extreme that the first matching texel replaces: the farthest lit
    // texel, the nearest one at ambient and the farthest one as bright as under the point light.
    double lastLit = 0, firstDark = 1e30, lastFull = 0;
    for (size_t t = 0; t < spot.file.size(); ++t) {
        const double r = Radius(spot.positions[t]);
        ASSERT_LT(r, 1e29) << "every texel of the floor is covered";
        const uint8_t value = spot.file[t][0];
        // The analytic answer: diffuse light with linear falloff, times the cone's smoothstep.
        const double distance = std::hypot(r, double{kHeight});
        const double cosine = kHeight / distance;
        const double s = std::clamp((cosine - cosOuter) / (cosInner - cosOuter), 0.0, 1.0);
        const double expected =
            kAmbient + kBrightness * cosine * (kRange - distance) / kRange * s * s * (3 - 2 * s);
        EXPECT_NEAR(value, expected, 1.0) << "at radius " << r;
        if (value > kAmbient) lastLit = std::max(lastLit, r);
        if (value == kAmbient) firstDark = std::min(firstDark, r);
        if (value == point.file[t][0]) lastFull = std::max(lastFull, r);
        // One unit is one texel, so this margin keeps texels on the edge itself out of the exact
        // comparison.
        if (r < inner - 1) {
            EXPECT_EQ(spot.file[t], point.file[t]) << "inside, at radius " << r;
            EXPECT_EQ(spot.dynamic[t], point.dynamic[t]) << r;
        }
        if (r > outer + 1) {
            EXPECT_EQ(spot.file[t], (Colour{kAmbient, kAmbient, kAmbient})) << r;
            // The dynamic surface carries no ambient, so outside the cone it is 0 where the file
            // still holds 20.
            EXPECT_EQ(spot.dynamic[t], 0) << "the dynamic light too, at radius " << r;
        }
    }
    printf("spot: lit to %.2f (outer edge %.2f), full to %.2f (inner edge %.2f)\n", lastLit, outer,
           lastFull, inner);
    // The smoothstep fades so gently that at radius 13.5 it adds only about 0.9, which can already
    // read as ambient inside the edge at 14.0; the tolerance covers this and the texel spacing.
    EXPECT_NEAR(lastLit, outer, 1.5);
    EXPECT_NEAR(firstDark, outer, 1.5);
    EXPECT_NEAR(lastFull, inner, 1.5);
}

// The first way of baking is the yardstick: its result is checked against the cone, and the other
// ways must then reproduce its file and dynamic surface exactly.
TEST(SpotLight, EveryPartOfTheBakeKeepsToTheConeAndGivesTheSameBytesEveryWay) {
    const std::vector<BakePart> cases = BakePartsBeyondDirect();
    const double inner = EdgeAt(kInner), outer = EdgeAt(kOuter);
    for (const BakePart& c : cases) {
        BakeSettings settings;
        // The quality goes in before EveryBakeWay is called, so the ways are built from settings
        // that already hold the part under test.
        settings.quality = c.quality;
        const std::vector<BakeSettings> ways = EveryBakeWay(settings);
        const Baked spot = BakeFloor(true, ways[0]);
        const Baked point = BakeFloor(false, ways[0]);
        for (size_t t = 0; t < spot.file.size(); ++t) {
            const double r = Radius(spot.positions[t]);
            if (r < inner - 1.5) {
                EXPECT_EQ(spot.file[t], point.file[t]) << c.what << ", " << r;
            }
            // The floor is flat and alone in the level, so it cannot reflect light onto itself and
            // the texels outside the disc must stay at plain ambient.
            if (r > outer + 1.5) {
                EXPECT_EQ(spot.file[t], (Colour{kAmbient, kAmbient, kAmbient})) << c.what << r;
            }
        }
        EXPECT_NE(spot.file, point.file) << c.what;
        for (size_t w = 1; w < ways.size(); ++w) {
            EXPECT_TRUE(BakeFloor(true, ways[w]) == spot)
                << c.what << ", indexed on " << ways[w].threads << " threads";
        }
    }
}

}  // namespace

// The bake's options beyond direct light measured against physics and a plain path tracer:
// the furnace (a closed box gives back the geometric series of its reflectance), penumbrae as
// wide as the light's radius makes them, texels against the path tracer, the same bytes on any
// number of threads, and the direct bake untouched by the defaults; the error of the bounce
// and occlusion rays falling as their count grows.

#include "lightmap/quality_bake.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "level/textures.h"
#include "lightmap/ambient_occlusion.h"
#include "lightmap/bake_settings.h"
#include "lightmap/ray_scene.h"
#include "lightmap/shadow_ray.h"
#include "lightmap/soft_shadows.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "reference_tracer.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

constexpr float kBox = 10;  // the room's side

// A closed room of six inward-facing walls, each with its own lightmap texture (1 to 6) of
// `size` texels; texture 0 is every surface's base texture. With `block`, a 2 x 2 x 2 block
// stands on the floor's middle, its five faces in the charts of lightmap texture 7.
LevelBuilder Room(bool block) {
    LevelBuilder builder;
    builder.AddTexture("base.bmp");
    for (int i = 1; i <= 7; ++i) builder.AddTexture("lm" + std::to_string(i) + ".bmp");
    const float s = kBox;
    builder.AddObject(Quad("floor", {0, 0, 0}, {s, 0, 0}, {0, s, 0}, 1));
    builder.AddObject(Quad("ceiling", {0, 0, s}, {0, s, 0}, {s, 0, 0}, 2));
    builder.AddObject(Quad("west", {0, 0, 0}, {0, s, 0}, {0, 0, s}, 3));
    builder.AddObject(Quad("east", {s, 0, 0}, {0, 0, s}, {0, s, 0}, 4));
    builder.AddObject(Quad("south", {0, 0, 0}, {0, 0, s}, {s, 0, 0}, 5));
    builder.AddObject(Quad("north", {0, s, 0}, {s, 0, 0}, {0, 0, s}, 6));
    if (block) {
        const float t = 1.0f / 3;
        builder.AddObject(Quad("top", {4, 4, 2}, {2, 0, 0}, {0, 2, 0}, 7, 0, 0, t, 0.5f));
        builder.AddObject(Quad("side+x", {6, 4, 0}, {0, 2, 0}, {0, 0, 2}, 7, t, 0, 2 * t, 0.5f));
        builder.AddObject(Quad("side-x", {4, 4, 0}, {0, 0, 2}, {0, 2, 0}, 7, 2 * t, 0, 1, 0.5f));
        builder.AddObject(Quad("side+y", {4, 6, 0}, {0, 0, 2}, {2, 0, 0}, 7, 0, 0.5f, t, 1));
        builder.AddObject(Quad("side-y", {4, 4, 0}, {2, 0, 0}, {0, 0, 2}, 7, t, 0.5f, 2 * t, 1));
    }
    return builder;
}

std::vector<TextureSize> RoomSizes(uint32_t lightmapSize) {
    std::vector<TextureSize> sizes = {{4, 4}};
    for (int i = 1; i <= 7; ++i) sizes.push_back({lightmapSize, lightmapSize});
    return sizes;
}

BakeSettings QualitySettings(uint32_t threads) {
    BakeSettings settings;
    settings.threads = threads;
    return settings;
}

// The blue channel of a float field over the covered texels, averaged.
double CoveredMean(const QualityBake& bake, bool withBounces) {
    double sum = 0;
    size_t count = 0;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        for (size_t t = 0; t < size_t{lightmaps[l].size} * lightmaps[l].size; ++t) {
            if (!lightmaps[l].texels[t].object) continue;
            const size_t i = 3 * (bake.numbering().First(l) + t);
            sum += bake.direct()[i] + (withBounces ? bake.bounced()[i] : 0);
            ++count;
        }
    }
    return sum / count;
}

TEST(QualityBake, FurnaceRoomGivesBackTheGeometricSeriesOfItsReflectance) {
    ScopedTestDir dir;
    LightmapScene scene(Room(false), RoomSizes(16));
    PaintBaseGrey();
    scene.AddLight({{5, 5, 5}, {100, 100, 100}, 1000});
    double lastError = 1;
    for (uint32_t bounces : {1u, 2u, 4u, 6u}) {
        BakeSettings settings = QualitySettings(2);
        settings.quality.bounces = bounces;
        const BaseTextureColours base = ReadBaseTextures(levelLightmaps.tables, textureSurfaces);
        const QualityBake bake(LoadedLevelScene(&base), settings, nullptr, levelLightmaps.shadows);
        const double direct = CoveredMean(bake, false);
        const double total = CoveredMean(bake, true);
        const double series = direct * (1 - std::pow(kGrey, bounces + 1)) / (1 - kGrey);
        const double converged = direct / (1 - kGrey);
        const double error = std::fabs(total - converged) / converged;
        printf(
            "furnace: %u bounces, mean %.3f, series %.3f (%.2f%% off), converged %.3f "
            "(%.2f%% off)\n",
            bounces, total, series, 100 * std::fabs(total - series) / series, converged,
            100 * error);
        EXPECT_NEAR(total, series, 0.02 * series) << bounces << " bounces";
        EXPECT_LT(error, lastError) << bounces << " bounces";
        lastError = error;
    }
    EXPECT_LT(lastError, 0.02);
}

// The bounced room with a block and a sphere light, every option on.
class LitRoom : public ::testing::Test {
protected:
    LitRoom() : scene_(Room(true), RoomSizes(32)) {
        PaintBaseGrey();
        Light& light = scene_.AddLight({{2, 5, 8}, {120, 120, 120}, 1000});
        light.radius = 1;
    }
    ScopedTestDir dir_;
    LightmapScene scene_;
};

std::vector<std::vector<Colour>> BakedFiles(const BakeSettings& settings) {
    for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
    BuildLightmaps(kBuildStatic, settings);
    std::vector<std::vector<Colour>> files;
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        files.push_back(ReadLightmapFile((std::string("data/") + lightmaps[i].name).c_str()));
    }
    return files;
}

TEST_F(LitRoom, EveryOptionGivesTheSameBytesOnOneTwoAndThreeThreadsAndThePlainWay) {
    const BakeQuality options[] = {
        {2, 1.0f, 1, 0.0f, 1}, {0, 1.0f, 16, 0.0f, 1}, {0, 1.0f, 1, 3.0f, 1},
        {0, 1.0f, 1, 0.0f, 4}, {2, 0.8f, 16, 3.0f, 4},
        // Ray counts that split unevenly among the texels of a block.
        {2, 1.0f, 1, 0.0f, 1, 0, 200}, {0, 1.0f, 1, 3.0f, 1, 0, kDefaultBounceRays, 61},
    };
    for (const BakeQuality& quality : options) {
        BakeSettings settings = QualitySettings(1);
        settings.quality = quality;
        const auto one = BakedFiles(settings);
        ASSERT_FALSE(one.empty());
        EXPECT_FALSE(one[0].empty());
        for (uint32_t threads : {2u, 3u}) {
            settings.threads = threads;
            EXPECT_EQ(BakedFiles(settings), one)
                << threads << " threads, " << quality.bounces << " bounces, "
                << quality.shadowSamples << " shadow samples, ao " << quality.aoDistance << ", "
                << quality.texelSamples << " texel samples";
        }
        settings.reference = true;
        EXPECT_EQ(BakedFiles(settings), one) << "the plain way";
        // The options change the bake.
        EXPECT_NE(one, BakedFiles(QualitySettings(1)));
    }
}

TEST_F(LitRoom, RaySceneFindsWhatEveryFaceTriedInTurnFinds) {
    const RayScene scene(TheLevel());
    const ReferenceTracer tracer(0);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> inRoom(0.2f, kBox - 0.2f), any(-1, 1);
    uint32_t hits = 0, blocked = 0;
    for (int i = 0; i < 2000; ++i) {
        float from[3] = {inRoom(random), inRoom(random), inRoom(random)};
        // Not inside the block, where faces are seen from behind.
        if (from[0] > 3.9f && from[0] < 6.1f && from[1] > 3.9f && from[1] < 6.1f &&
            from[2] < 2.1f) {
            continue;
        }
        float direction[3] = {any(random), any(random), any(random)};
        const float length = std::hypot(direction[0], direction[1], direction[2]);
        for (float& part : direction) part /= length;
        RayHit hit;
        const bool found = scene.NearestHit(from, direction, INFINITY, hit);
        double distance;
        ReferenceTracer::Vector normal;
        const bool traced =
            tracer.Hit({from[0], from[1], from[2]}, {direction[0], direction[1], direction[2]},
                       INFINITY, distance, normal);
        ASSERT_EQ(found, traced) << i;
        EXPECT_TRUE(hit.front) << i;
        EXPECT_NEAR(hit.distance, distance, 1e-3) << i;
        hits += found;
        // Segments to a point of the room: blocked exactly when the shadow search says so.
        float to[3] = {inRoom(random), inRoom(random), inRoom(random)};
        const bool sceneBlocked = scene.SegmentBlocked(from, to);
        EXPECT_EQ(sceneBlocked, IsOccluded(from, to) != 0) << i;
        blocked += sceneBlocked;
    }
    EXPECT_GT(hits, 1000u);
    EXPECT_GT(blocked, 10u);
}

// The floor texel (row, column) of the room's 32 x 32 floor lightmap and its centre.
struct FloorTexel {
    uint32_t row, column;
    size_t Index() const { return size_t{row} * 32 + column; }
    ReferenceTracer::Vector Centre() const {
        return {(column + 0.5) * kBox / 32, (row + 0.5) * kBox / 32, 0};
    }
};
// In the open, beside the block, in the penumbra beyond it, in its umbra, in a corner.
constexpr FloorTexel kFloorTexels[] = {{16, 4}, {16, 20}, {16, 23}, {16, 21}, {1, 1}, {28, 28}};

TEST_F(LitRoom, TexelsAgreeWithAPlainPathTracer) {
    ReferenceTracer tracer(kGrey);
    const ReferenceTracer::Vector up = {0, 0, 1};
    BakeSettings settings = QualitySettings(2);
    settings.quality.bounces = 2;
    settings.quality.shadowSamples = 64;
    const BaseTextureColours base = ReadBaseTextures(levelLightmaps.tables, textureSurfaces);
    const QualityBake bake(LoadedLevelScene(&base), settings, nullptr, levelLightmaps.shadows);
    const RayScene rays(TheLevel());
    const Light& light = *LightList->next;
    for (const FloorTexel& texel : kFloorTexels) {
        const size_t i = 3 * texel.Index();
        const auto at = texel.Centre();
        const float point[3] = {static_cast<float>(at[0]), static_cast<float>(at[1]), 0};
        // Bounced light: within 5% of the traced irradiance (4000 paths of two bounces).
        const double baked = bake.direct()[i] + bake.bounced()[i];
        const double traced = tracer.Irradiance(at, up, 2, 4000);
        printf("texel (%u, %u): baked %.2f, traced %.2f (%.1f%%)\n", texel.row, texel.column, baked,
               traced, 100 * (baked - traced) / traced);
        EXPECT_NEAR(baked, traced, 0.05 * traced) << texel.row << ", " << texel.column;
        // The light's visible share: within 0.06 of 2000 random points of its disc.
        const double cosine = (light.position[2] - at[2]) / std::hypot(light.position[0] - at[0],
                                                                       light.position[1] - at[1],
                                                                       light.position[2] - at[2]);
        const double seen = tracer.Direct(at, up, 2000) / (light.color[0] * cosine);
        EXPECT_NEAR(LightVisibility(light, point, 64, 7, rays), seen, 0.06)
            << texel.row << ", " << texel.column;
    }
    // Ambient occlusion within 2 units: within 0.08 of 2000 random rays.
    const std::vector<float> open = UnoccludedShares(lightmaps[0], 2.0f, kDefaultOcclusionRays, rays, 2);
    for (const FloorTexel& texel : kFloorTexels) {
        const double traced = tracer.Unoccluded(texel.Centre(), up, 2.0, 2000);
        printf("texel (%u, %u): unoccluded %.3f, traced %.3f\n", texel.row, texel.column,
               open[texel.Index()], traced);
        EXPECT_NEAR(open[texel.Index()], traced, 0.08) << texel.row << ", " << texel.column;
    }
}

TEST_F(LitRoom, TexelSamplesAverageTheLightOverTheFootprint) {
    ReferenceTracer tracer(0);
    const ReferenceTracer::Vector up = {0, 0, 1};
    BakeSettings settings = QualitySettings(2);
    settings.quality.texelSamples = 16;
    settings.quality.bounces = 1;  // the direct field is kept with bounces
    settings.quality.bounceScale = 0;
    LightList->next->radius = 0;
    const BaseTextureColours base = ReadBaseTextures(levelLightmaps.tables, textureSurfaces);
    const QualityBake bake(LoadedLevelScene(&base), settings, nullptr, levelLightmaps.shadows);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> within(0, 1);
    // Across the hard shadow's edge beyond the block, where a centre alone would step.
    for (uint32_t column = 21; column <= 25; ++column) {
        const FloorTexel texel = {16, column};
        double sum = 0;
        for (int i = 0; i < 1000; ++i) {
            const ReferenceTracer::Vector at = {(column + within(random)) * kBox / 32,
                                                (texel.row + within(random)) * kBox / 32, 0};
            sum += tracer.Direct(at, up, 1);
        }
        const double traced = sum / 1000;
        const double baked = bake.direct()[3 * texel.Index()];
        printf("texel (16, %u): 16 footprint points %.2f, traced footprint %.2f\n", column, baked,
               traced);
        EXPECT_NEAR(baked, traced, 0.08 * 120) << column;
    }
}

// The root mean square of a - b over the covered texels of every lightmap, three floats a texel
// when `channels` is 3 (the blue one taken), one when it is 1.
double CoveredRms(const std::vector<float>& a, const std::vector<float>& b,
                  const QualityBake& bake, size_t channels) {
    double sum = 0;
    size_t count = 0;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        for (size_t t = 0; t < size_t{lightmaps[l].size} * lightmaps[l].size; ++t) {
            if (!lightmaps[l].texels[t].object) continue;
            const size_t i = channels * (bake.numbering().First(l) + t);
            sum += (double{a[i]} - b[i]) * (double{a[i]} - b[i]);
            ++count;
        }
    }
    return std::sqrt(sum / count);
}

// Every lightmap's unoccluded shares within `distance`, one after another in the numbering.
std::vector<float> AllUnoccludedShares(float distance, uint32_t rays, const RayScene& scene) {
    std::vector<float> all;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        const std::vector<float> shares = UnoccludedShares(lightmaps[l], distance, rays, scene, 2);
        all.insert(all.end(), shares.begin(), shares.end());
    }
    return all;
}

// The error of ambient occlusion and of one bounce against a bake of the most rays falls as the
// rays grow, on every texel of the room, and the occlusion stays near the path tracer's.
TEST_F(LitRoom, MoreRaysGiveLessErrorAgainstABakeOfTheMostRays) {
    BakeSettings settings = QualitySettings(2);
    settings.quality.bounces = 1;
    const BaseTextureColours base = ReadBaseTextures(levelLightmaps.tables, textureSurfaces);
    const auto bounced = [&](uint32_t rays) {
        settings.quality.bounceRays = rays;
        const QualityBake bake(LoadedLevelScene(&base), settings, nullptr, levelLightmaps.shadows);
        return bake.bounced();
    };
    const QualityBake layout(LoadedLevelScene(&base), settings, nullptr, levelLightmaps.shadows);
    const RayScene scene(TheLevel());
    const std::vector<float> mostBounced = bounced(kMostSharedRays);
    const std::vector<float> mostOpen = AllUnoccludedShares(2.0f, kMostSharedRays, scene);
    double meanBounced = 0;
    for (float value : mostBounced) meanBounced += value;
    meanBounced /= static_cast<double>(mostBounced.size());
    // One texel's rays and four, sixteen and sixty-four times the default's.
    const uint32_t counts[][2] = {{49, 25}, {98, 100}, {392, 400}, {1568, 1600}};
    double lastBounce = INFINITY, lastOcclusion = INFINITY, firstBounce = 0, firstOcclusion = 0;
    for (const auto& [bounceRays, aoRays] : counts) {
        const double bounce = CoveredRms(bounced(bounceRays), mostBounced, layout, 3);
        const double occlusion =
            CoveredRms(AllUnoccludedShares(2.0f, aoRays, scene), mostOpen, layout, 1);
        printf(
            "against %u rays: bounce rays %4u, rms error %.4f of the mean bounce; ao rays %4u, "
            "rms error %.4f of the hemisphere\n",
            kMostSharedRays, bounceRays, bounce / meanBounced, aoRays, occlusion);
        EXPECT_LT(bounce, lastBounce) << bounceRays;
        EXPECT_LT(occlusion, lastOcclusion) << aoRays;
        if (firstBounce == 0) firstBounce = bounce, firstOcclusion = occlusion;
        lastBounce = bounce;
        lastOcclusion = occlusion;
    }
    EXPECT_LT(lastBounce, firstBounce / 3);
    EXPECT_LT(lastOcclusion, firstOcclusion / 3);
    // What the neighbourhoods' tent leaves against the path tracer, as the rays grow.
    ReferenceTracer tracer(0);
    for (const FloorTexel& texel : kFloorTexels) {
        const double traced = tracer.Unoccluded(texel.Centre(), {0, 0, 1}, 2.0, 40000);
        printf("texel (%u, %u): traced unoccluded %.3f, baked", texel.row, texel.column, traced);
        for (const uint32_t rays : {25u, 100u, 400u, 1600u, kMostSharedRays}) {
            printf(" %.3f", UnoccludedShares(lightmaps[0], 2.0f, rays, scene, 2)[texel.Index()]);
        }
        printf(" (25 to %u rays)\n", kMostSharedRays);
        EXPECT_NEAR(mostOpen[texel.Index()], traced, 0.08) << texel.row << ", " << texel.column;
    }
}

// A floor of 40 x 40 units under a plate, facing up at height 4, that covers x < 0; a sphere
// light of radius 2.5 at (-2, 0, 12).
constexpr float kPlateHeight = 4;
constexpr float kLightRadius = 2.5f;
constexpr ReferenceTracer::Vector kLightAt = {-2, 0, 12};

LevelBuilder PlateOverFloor() {
    LevelBuilder builder;
    builder.AddTexture("base.bmp");
    builder.AddTexture("floor.bmp");
    builder.AddTexture("plate.bmp");
    builder.AddObject(Quad("floor", {-20, -20, 0}, {40, 0, 0}, {0, 40, 0}, 1));
    builder.AddObject(Quad("plate", {-20, -20, kPlateHeight}, {20, 0, 0}, {0, 40, 0}, 2));
    return builder;
}

// Where the line from the edge (x 0, height 4) past the light's side at angle offset `side`
// (+1 or -1 of the tangent's half angle) reaches the floor.
double TangentOnFloor(int side) {
    const double dx = kLightAt[0] - 0, dz = kLightAt[2] - kPlateHeight;
    const double toLight = std::atan2(dz, dx);
    const double half = std::asin(kLightRadius / std::hypot(dx, dz));
    const double away = toLight + side * half + std::acos(-1.0);
    return 0 + (-kPlateHeight / std::sin(away)) * std::cos(away);
}

TEST(QualityBake, PenumbraIsAsWideAsTheLightsRadiusMakesIt) {
    ScopedTestDir dir;
    constexpr uint32_t kSize = 128;
    LightmapScene scene(PlateOverFloor(), {{4, 4}, {kSize, kSize}, {16, 16}});
    memset(ambientColor, 0, sizeof ambientColor);
    Light& light =
        scene.AddLight({{static_cast<float>(kLightAt[0]), 0, static_cast<float>(kLightAt[2])},
                        {150, 150, 150},
                        1000});
    light.radius = kLightRadius;
    BakeSettings settings = QualitySettings(2);
    settings.quality.shadowSamples = 64;
    const std::vector<Colour> floor = BakedFiles(settings)[0];
    ASSERT_EQ(floor.size(), size_t{kSize} * kSize);
    const double texel = 40.0 / kSize;
    // Along the row through y = 0: the first texel from the lit side that loses light and the
    // first that has none.
    double outer = NAN, inner = NAN;
    for (int column = kSize - 1; column >= 0; --column) {
        const double x = -20 + (column + 0.5) * texel;
        const double cosine = kLightAt[2] / std::hypot(x - kLightAt[0], 0.5 * texel, kLightAt[2]);
        const double full = std::floor(150 * cosine);
        const uint8_t value = floor[size_t{kSize / 2} * kSize + column][0];
        if (std::isnan(outer) && value < full - 1) outer = x;
        if (std::isnan(inner) && value <= 1) inner = x;
    }
    const double predictedOuter = std::max(TangentOnFloor(-1), TangentOnFloor(+1));
    const double predictedInner = std::min(TangentOnFloor(-1), TangentOnFloor(+1));
    printf(
        "penumbra: from x %.3f to %.3f (width %.3f), predicted %.3f to %.3f (width %.3f), "
        "texel %.3f\n",
        inner, outer, outer - inner, predictedInner, predictedOuter,
        predictedOuter - predictedInner, texel);
    EXPECT_NEAR(outer, predictedOuter, texel);
    EXPECT_NEAR(inner, predictedInner, texel);
}

}  // namespace

// The indexed bake against the plain step-by-step one: every texel record, every lightmap byte
// and counter must come out the same on levels of many shapes, on one thread or several.

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "level/textures.h"
#include "lightmap/bake_settings.h"
#include "lightmap/dynamic_lightmap.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_build.h"
#include "lightmap/lightmap_layout.h"
#include "lightmap/shadow_index.h"
#include "lightmap/shadow_ray.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

// Everything the layout decides for one texel, with pointers turned into indices.
struct TexelRecord {
    int64_t object;
    uint32_t face;
    uint32_t positionBits[3];
    int64_t plane;
    uint32_t sourceRow, sourceColumn;
    bool operator==(const TexelRecord&) const = default;
};

struct LayoutRecord {
    std::vector<TexelRecord> texels;
    std::vector<uint32_t> boundsBits;
};

// How a bake runs: the plain way, or the indexed way on this many threads.
struct BakeWay {
    bool reference;
    uint32_t threads;
};
constexpr BakeWay kPlain = {true, 1};
// Three threads on two cores, too: the runs of texels must not line up with the cores.
constexpr BakeWay kIndexedWays[] = {{false, 1}, {false, 2}, {false, 3}};

std::string Describe(const BakeWay& way) {
    return way.reference ? "plain" : "indexed on " + std::to_string(way.threads) + " threads";
}

// The settings that run the bake that way.
BakeSettings SettingsOf(const BakeWay& way) {
    BakeSettings settings;
    settings.reference = way.reference;
    settings.threads = way.threads;
    return settings;
}

std::vector<LayoutRecord> LayOut(const BakeWay& way) {
    EXPECT_EQ(BuildLightmapInfo(SettingsOf(way)), 1);
    const Level& level = TheLevel();
    std::vector<LayoutRecord> layouts;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        const Lightmap& lightmap = lightmaps[l];
        LayoutRecord layout;
        for (uint32_t i = 0; i < lightmap.size * lightmap.size; ++i) {
            const LightmapTexel& texel = lightmap.texels[i];
            TexelRecord record = {-1, texel.face, {}, -1, texel.sourceRow, texel.sourceColumn};
            for (int a = 0; a < 3; ++a)
                record.positionBits[a] = std::bit_cast<uint32_t>(texel.position[a]);
            if (texel.object) {
                record.object = texel.object - level.objects[1].get();
                record.plane = texel.plane - texel.object->meshes[0].facePlanes.get();
            }
            layout.texels.push_back(record);
        }
        for (int a = 0; a < 3; ++a) {
            layout.boundsBits.push_back(std::bit_cast<uint32_t>(lightmap.boundsMin[a]));
            layout.boundsBits.push_back(std::bit_cast<uint32_t>(lightmap.boundsMax[a]));
        }
        layouts.push_back(std::move(layout));
    }
    return layouts;
}

// Compares two layouts texel by texel; returns the covered count so a caller can tell the
// level was not empty.
uint32_t ExpectLayoutLike(const std::vector<LayoutRecord>& plain,
                          const std::vector<LayoutRecord>& fast, const std::string& what) {
    EXPECT_EQ(plain.size(), fast.size()) << what;
    uint32_t covered = 0;
    for (size_t l = 0; l < plain.size() && l < fast.size(); ++l) {
        EXPECT_EQ(plain[l].boundsBits, fast[l].boundsBits) << what << " lightmap " << l;
        size_t mismatches = 0;
        for (size_t i = 0; i < plain[l].texels.size(); ++i) {
            if (plain[l].texels[i].object >= 0) ++covered;
            if (plain[l].texels[i] == fast[l].texels[i] || ++mismatches > 3) continue;
            ADD_FAILURE() << what << " lightmap " << l << " texel " << i << ": plain object "
                          << plain[l].texels[i].object << " face " << plain[l].texels[i].face
                          << ", fast object " << fast[l].texels[i].object << " face "
                          << fast[l].texels[i].face;
        }
    }
    return covered;
}

// Lays the loaded level out the plain way and every indexed way and compares.
uint32_t ExpectSameLayout(const std::string& what) {
    const std::vector<LayoutRecord> plain = LayOut(kPlain);
    uint32_t covered = 0;
    for (const BakeWay& way : kIndexedWays) {
        covered = ExpectLayoutLike(plain, LayOut(way), what + ", " + Describe(way));
    }
    return covered;
}

// Lightmap coordinates: some free, some on the half-texel lattice of a 32 grid so that texel
// centres fall on edges and corners, a few outside the unit square.
struct UvMaker {
    std::mt19937 random;
    float Next() {
        const uint32_t pick = random() % 8;
        if (pick < 3) return static_cast<float>((random() % 65) / 64.0);
        if (pick == 3) return static_cast<float>(-0.2 + (random() % 1400) / 1000.0);
        return static_cast<float>((random() % 100000) / 100000.0);
    }
};

struct RandomLevelShape {
    const char* name;
    uint32_t seed;
    uint32_t objects;
    uint32_t facesPerObject;
    uint32_t lightmapTextures;  // objects share these in turn
    float chartSize;            // side of each object's lightmap chart; 1 overlaps them all
};

// Objects of random triangles in random charts of the lightmaps; some faces are collinear or
// collapse to a point in the lightmap, some objects carry no lightmap at all.
LevelBuilder RandomLevel(const RandomLevelShape& shape) {
    LevelBuilder builder;
    for (uint32_t t = 0; t < shape.lightmapTextures; ++t) {
        builder.AddTexture("lm" + std::to_string(t) + ".bmp");
    }
    UvMaker uv{std::mt19937(shape.seed)};
    std::mt19937& random = uv.random;
    auto coordinate = [&] { return static_cast<float>((random() % 20000) / 100.0 - 100.0); };
    for (uint32_t o = 0; o < shape.objects; ++o) {
        ObjectSpec objectShape;
        objectShape.name = "object" + std::to_string(o);
        objectShape.kind = o % 7 == 6 ? 3 : 1;
        objectShape.lightmapIndex = o % shape.lightmapTextures;
        const float left = shape.chartSize >= 1 ? 0 : uv.Next() * (1 - shape.chartSize);
        const float top = shape.chartSize >= 1 ? 0 : uv.Next() * (1 - shape.chartSize);
        for (uint32_t v = 0; v < shape.facesPerObject * 3; ++v) {
            objectShape.vertices.push_back({coordinate(), coordinate(), coordinate(), 0, 0});
            objectShape.lightmapUVs.push_back(
                {left + uv.Next() * shape.chartSize, top + uv.Next() * shape.chartSize});
        }
        for (uint32_t f = 0; f < shape.facesPerObject; ++f) {
            const auto first = static_cast<uint16_t>(3 * f);
            objectShape.faces.push_back(
                {{first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2)}});
            LightmapUV* corners = &objectShape.lightmapUVs[first];
            if (f % 11 == 5) {  // collinear
                corners[2] = {(corners[0].u + corners[1].u) / 2, (corners[0].v + corners[1].v) / 2};
            } else if (f % 13 == 7) {  // a point
                corners[1] = corners[2] = corners[0];
            } else if (f % 17 == 3) {  // a sliver
                corners[2] = {corners[1].u + 1e-6f, corners[1].v};
            }
            if (f % 7 == 2) {  // a sliver in the world, too thin to box
                MeshVertex* v = &objectShape.vertices[first];
                v[2] = {(v[0].x + v[1].x) / 2, (v[0].y + v[1].y) / 2 + 3e-5f * (1 + f % 3),
                        (v[0].z + v[1].z) / 2, 0, 0};
            }
        }
        if (objectShape.kind == 3) objectShape.lightmapUVs.clear();
        builder.AddObject(objectShape);
    }
    return builder;
}

TEST(BakeEquality, IndexedLayoutMatchesThePlainOneOnRandomLevels) {
    const RandomLevelShape shapes[] = {
        {"one lightmap, overlapping charts", 1, 12, 20, 1, 1.0f},
        {"shared lightmaps, small charts", 2, 40, 8, 3, 0.3f},
        {"many tiny faces", 3, 20, 200, 2, 0.1f},
        {"single big faces", 4, 30, 1, 2, 0.8f},
    };
    for (const RandomLevelShape& shape : shapes) {
        ScopedTestDir dir;
        const std::vector<TextureSize> sizes = {{32, 32}, {37, 37}, {64, 64}};
        LoadedLevel loaded(RandomLevel(shape), sizes);
        EXPECT_GT(ExpectSameLayout(shape.name), 0u) << shape.name;
    }
}

TEST(BakeEquality, IndexedLayoutMatchesThePlainOneOnTheDemo) {
    for (int scale : {0, 1}) {
        ScopedTestDir dir;
        mkdemo::DemoPlan plan;
        std::string error;
        ASSERT_TRUE(mkdemo::WriteDemo(dir.path(), scale, plan, error)) << error;
        ASSERT_EQ(SetLevelPaths(), 1);
        ASSERT_EQ(LevelInit(), 1);
        EXPECT_GT(ExpectSameLayout("demo at scale " + std::to_string(scale)), 0u);
        LevelCleanup();
    }
}

// Everything a build leaves behind that the user can see or that steers the next build.
struct BakeRecord {
    std::vector<std::string> files;
    std::vector<std::vector<uint16_t>> surfaces;
    std::vector<uint32_t> lightmapDirty;
    std::vector<uint32_t> dlmDirty;
    uint32_t cacheHits, cacheMisses;
    bool operator==(const BakeRecord&) const = default;
};

BakeRecord RecordBake() {
    BakeRecord record;
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        record.files.push_back(ReadFileBytes(std::string("data/") + lightmaps[l].name));
        record.surfaces.push_back(SurfaceWords(*textureSurfaces[lightmaps[l].textureIndex]));
        record.lightmapDirty.push_back(lightmapDirty[l]);
    }
    for (const Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        record.dlmDirty.push_back(light->dlmDirty);
        for (uint32_t s = 0; s < light->dlmCount; ++s) {
            if (light->dlmSurfaces[s])
                record.surfaces.push_back(SurfaceWords(*light->dlmSurfaces[s]));
        }
    }
    record.cacheHits = cacheHits;
    record.cacheMisses = cacheMisses;
    return record;
}

// The editor's switches a build depends on.
struct BakeSwitches {
    uint32_t shadowsOff = 0;
    uint32_t dlmBlur = 1;
    uint32_t dlmFill = 1;
    uint32_t twoSidedShadows = 0;
};

// Bakes static and dynamic lightmaps twice, the second time after marking everything dirty
// again so the shadow cache carries over from the first build, and records both builds.
std::vector<BakeRecord> Bake(const LevelBuilder& builder, const std::vector<TextureSize>& sizes,
                             const std::vector<LightSpec>& lights, const BakeWay& way,
                             const BakeSwitches& switches) {
    ScopedTestDir dir;
    LightmapScene scene(builder, sizes);
    for (const LightSpec& light : lights) scene.AddLight(light);
    BakeSettings settings = SettingsOf(way);
    settings.shadows = switches.shadowsOff == 0;
    settings.dlmBlur = switches.dlmBlur != 0;
    settings.dlmFill = switches.dlmFill != 0;
    settings.quality.twoSidedShadows = switches.twoSidedShadows;
    std::vector<BakeRecord> records;
    for (int build = 0; build < 2; ++build) {
        for (uint32_t l = 0; l < lightmapCount; ++l) lightmapDirty[l] = 1;
        for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
            light->dlmDirty = 1;
        }
        BuildLightmaps(kBuildStatic | kBuildDynamic, settings);
        records.push_back(RecordBake());
    }
    return records;
}

void ExpectSameRecords(const std::vector<BakeRecord>& plain, const std::vector<BakeRecord>& fast,
                       const std::string& what) {
    EXPECT_EQ(plain.size(), fast.size());
    for (size_t b = 0; b < plain.size() && b < fast.size(); ++b) {
        EXPECT_EQ(plain[b].files, fast[b].files) << what << " build " << b;
        EXPECT_EQ(plain[b].surfaces, fast[b].surfaces) << what << " build " << b;
        EXPECT_EQ(plain[b].lightmapDirty, fast[b].lightmapDirty) << what << " build " << b;
        EXPECT_EQ(plain[b].dlmDirty, fast[b].dlmDirty) << what << " build " << b;
        EXPECT_EQ(plain[b].cacheHits, fast[b].cacheHits) << what << " build " << b;
        EXPECT_EQ(plain[b].cacheMisses, fast[b].cacheMisses) << what << " build " << b;
    }
}

// Bakes the plain way and every indexed way and compares; returns the plain records.
std::vector<BakeRecord> ExpectSameBake(const std::string& what, const LevelBuilder& builder,
                                       const std::vector<TextureSize>& sizes,
                                       const std::vector<LightSpec>& lights,
                                       const BakeSwitches& switches = {}) {
    const std::vector<BakeRecord> plain = Bake(builder, sizes, lights, kPlain, switches);
    for (const BakeWay& way : kIndexedWays) {
        ExpectSameRecords(plain, Bake(builder, sizes, lights, way, switches),
                          what + ", " + Describe(way));
    }
    return plain;
}

// Lights inside and outside the level's objects, with and without shadows, static and dynamic.
std::vector<LightSpec> RandomLights(uint32_t seed, uint32_t count) {
    std::mt19937 random(seed);
    auto coordinate = [&] { return static_cast<float>((random() % 30000) / 100.0 - 150.0); };
    std::vector<LightSpec> lights;
    for (uint32_t i = 0; i < count; ++i) {
        LightSpec light;
        light.position = {coordinate(), coordinate(), coordinate()};
        light.color[0] = static_cast<uint8_t>(random());
        light.range = static_cast<float>(100 + random() % 300);
        light.falloff = random() % 3;
        light.castShadows = i % 4 != 3;
        light.isDynamic = i % 3 == 2;
        lights.push_back(light);
    }
    return lights;
}

TEST(BakeEquality, IndexedShadowsBakeTheSameBytesAndCountersOnRandomLevels) {
    const RandomLevelShape shapes[] = {
        {"one lightmap, overlapping charts", 5, 10, 16, 1, 1.0f},
        {"shared lightmaps, small charts", 6, 24, 12, 3, 0.3f},
    };
    const std::vector<TextureSize> sizes = {{32, 32}, {16, 16}, {32, 32}};
    for (const RandomLevelShape& shape : shapes) {
        const LevelBuilder builder = RandomLevel(shape);
        const std::vector<LightSpec> lights = RandomLights(shape.seed, 6);
        const std::vector<BakeRecord> plain = ExpectSameBake(shape.name, builder, sizes, lights);
        EXPECT_GT(plain.back().cacheHits + plain.back().cacheMisses, 0u) << shape.name;
        const std::vector<BakeRecord> unshadowed = ExpectSameBake(
            std::string(shape.name) + ", shadows off", builder, sizes, lights, {1, 1, 1});
        EXPECT_EQ(unshadowed.back().cacheHits + unshadowed.back().cacheMisses, 0u);
    }
}

// With faces blocking from behind as well: every grid holds the faces the plain search tries
// from either side, and the bake still gives the same bytes and counters every way.
TEST(BakeEquality, TwoSidedShadowsBakeTheSameBytesAndCountersOnRandomLevels) {
    const RandomLevelShape shapes[] = {
        {"one lightmap, overlapping charts", 5, 10, 16, 1, 1.0f},
        {"shared lightmaps, small charts", 6, 24, 12, 3, 0.3f},
    };
    const std::vector<TextureSize> sizes = {{32, 32}, {16, 16}, {32, 32}};
    for (const RandomLevelShape& shape : shapes) {
        const LevelBuilder builder = RandomLevel(shape);
        const std::vector<LightSpec> lights = RandomLights(shape.seed, 6);
        const std::string what = std::string(shape.name) + ", two-sided";
        const std::vector<BakeRecord> oneSided = Bake(builder, sizes, lights, kPlain, {});
        const std::vector<BakeRecord> twoSided =
            ExpectSameBake(what, builder, sizes, lights, {0, 1, 1, 1});
        EXPECT_GT(twoSided.back().cacheHits + twoSided.back().cacheMisses,
                  oneSided.back().cacheHits + oneSided.back().cacheMisses)
            << what << ": more rays are blocked";
        EXPECT_NE(twoSided.back().files, oneSided.back().files) << what;
    }
}

TEST(BakeEquality, DynamicLightmapsMatchForEveryBlurAndFill) {
    const RandomLevelShape shape = {"dynamic", 7, 12, 12, 2, 0.5f};
    const LevelBuilder builder = RandomLevel(shape);
    std::vector<LightSpec> lights = RandomLights(shape.seed, 4);
    for (LightSpec& light : lights) light.isDynamic = 1;
    for (uint32_t blur : {0u, 1u}) {
        for (uint32_t fill : {0u, 1u}) {
            const std::string what =
                "dlmBlur " + std::to_string(blur) + ", dlmFill " + std::to_string(fill);
            const std::vector<BakeRecord> plain =
                ExpectSameBake(what, builder, {{32, 32}, {16, 16}}, lights, {0, blur, fill});
            // Dynamic lightmap surfaces follow the static ones.
            EXPECT_GT(plain[0].surfaces.size(), plain[0].files.size()) << what;
        }
    }
}

// A floor under a blocker whose stored bounds cover only its left half. Rays through the right
// half are missed by the full search but caught by the cached blocker face when a ray through
// the left half has just put it there, so the shadow depends on the cache.
LevelBuilder StaleBoundsLevel(bool stale) {
    LevelBuilder builder;
    builder.AddTexture("floor.bmp");
    builder.AddTexture("blocker.bmp");
    builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
    ObjectSpec blocker = LightmapQuad(2, 2, 6, 6, 4, 1);
    if (stale) blocker.bounds = {2, 2, 3.9f, 4, 6, 4.1f};
    builder.AddObject(blocker);
    return builder;
}

TEST(BakeEquality, StaleBoundsShadowTheSameWayThroughTheCache) {
    const std::vector<TextureSize> sizes = {{16, 16}, {4, 4}};
    LightSpec light;
    light.position = {4, 4, 10};
    const std::vector<BakeRecord> stale =
        ExpectSameBake("stale bounds", StaleBoundsLevel(true), sizes, {light});
    const std::vector<BakeRecord> fresh =
        ExpectSameBake("fresh bounds", StaleBoundsLevel(false), sizes, {light});
    EXPECT_GT(stale[0].cacheHits, 0u);
    EXPECT_NE(stale[0].files[0], fresh[0].files[0]);
}

// A floor under a sliver whose width is far below its length: too thin to give a safe box, so
// the index must try it on every ray. It lies along texel row 8's line under the light, whose
// rays to that row pass through it.
TEST(BakeEquality, AFaceTooThinToBoxStillShadows) {
    LevelBuilder builder;
    builder.AddTexture("floor.bmp");
    builder.AddTexture("sliver.bmp");
    builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
    ObjectSpec sliver;
    sliver.name = "sliver";
    sliver.vertices = {{1, 4.25f, 2, 0, 0}, {7, 4.25f, 2, 0, 0}, {4, 4.25f + 4e-6f, 2, 0, 0}};
    sliver.lightmapUVs = {{0, 0}, {1, 0}, {0.5f, 1}};
    sliver.faces = {{{0, 1, 2}}};
    sliver.lightmapIndex = 1;
    builder.AddObject(sliver);
    LightSpec light;
    light.position = {4, 4.25f + 2e-6f, 10};
    const std::vector<BakeRecord> plain =
        ExpectSameBake("thin blocker", builder, {{16, 16}, {4, 4}}, {light});
    EXPECT_GT(plain[0].cacheMisses, 0u);
}

// Bakes a generated level's static and dynamic lightmaps the given way and records them.
BakeRecord BakeGenerated(mkdemo::DemoLayout layout, const BakeWay& way) {
    ScopedTestDir dir;
    mkdemo::DemoPlan plan;
    std::string error;
    EXPECT_TRUE(mkdemo::WriteDemo(dir.path(), 0, layout, plan, error)) << error;
    EXPECT_EQ(SetLevelPaths(), 1);
    EXPECT_EQ(LevelInit(), 1);
    EXPECT_EQ(LightsInit(), 1);
    ForgetShadowCache();
    cacheHits = cacheMisses = 0;
    BuildLightmaps(kBuildStatic | kBuildDynamic, SettingsOf(way));
    const BakeRecord record = RecordBake();
    LightsCleanup();
    LevelCleanup();
    return record;
}

// The plain bake of a generated level against every indexed way: the same bytes and counters.
void ExpectEveryIndexedWayBakesAsThePlainOne(mkdemo::DemoLayout layout) {
    const BakeRecord plain = BakeGenerated(layout, kPlain);
    EXPECT_GT(plain.cacheHits + plain.cacheMisses, 0u);
    for (const BakeWay& way : kIndexedWays) {
        const BakeRecord fast = BakeGenerated(layout, way);
        EXPECT_TRUE(plain == fast)
            << Describe(way) << ": hits " << plain.cacheHits << "/" << fast.cacheHits << ", misses "
            << plain.cacheMisses << "/" << fast.cacheMisses;
    }
}

TEST(BakeEquality, IndexedShadowsBakeTheSameBytesOnTheDemo) {
    ExpectEveryIndexedWayBakesAsThePlainOne(mkdemo::DemoLayout::Rooms);
}

}  // namespace

// Rows of pillars and crates in one open room, lights hung among them: most rays pass many
// candidate faces and over half are blocked.
TEST(BakeEquality, IndexedShadowsBakeTheSameBytesInTheSmallHall) {
    ExpectEveryIndexedWayBakesAsThePlainOne(mkdemo::DemoLayout::Hall);
}

// A grid holds only the faces that can block rays to the texels its light reaches; rays to any
// other point, near or far, must still find what the plain search finds, in the same order.
TEST(BakeEquality, IndexedRaysToPointsBeyondTheLitTexelsMatchThePlainSearch) {
    const RandomLevelShape shape = {"rays anywhere", 9, 16, 12, 2, 0.5f};
    ScopedTestDir dir;
    LightmapScene scene(RandomLevel(shape), {{32, 32}, {16, 16}});
    for (LightSpec light : RandomLights(shape.seed, 6)) {
        light.range = 60;  // reaches only part of the level
        scene.AddLight(light);
    }
    for (const FaceSides sides : {FaceSides::Front, FaceSides::Both}) {
        SCOPED_TRACE(sides == FaceSides::Both ? "both sides block" : "the front blocks");
        BakeSettings settings;
        settings.quality.twoSidedShadows = sides == FaceSides::Both;
        const ShadowIndex index(LoadedLevelScene(), kBuildStatic | kBuildDynamic, settings);
        ShadowState plain = {}, fast = {};
        plain.sides = fast.sides = sides;
        fast.index = &index;
        std::mt19937 random(shape.seed);
        std::uniform_real_distribution<float> anywhere(-400, 400);
        uint32_t blocked = 0, rays = 0;
        for (const Light* light = LightList->next; light; light = light->next) {
            for (int ray = 0; ray < 3000; ++ray) {
                const Lightmap& lightmap = lightmaps[ray % lightmapCount];
                const LightmapTexel& texel =
                    lightmap.texels[random() % (lightmap.size * lightmap.size)];
                const float point[3] = {anywhere(random), anywhere(random), anywhere(random)};
                const float* to = ray % 2 == 0 && texel.object ? texel.position : point;
                const int expected = IsOccluded(*light, to, plain);
                ASSERT_EQ(IsOccluded(*light, to, fast), expected) << "ray " << rays;
                ASSERT_EQ(fast.cache.plane, plain.cache.plane) << "ray " << rays;
                blocked += expected;
                ++rays;
            }
        }
        EXPECT_EQ(fast.hits, plain.hits);
        EXPECT_EQ(fast.misses, plain.misses);
        EXPECT_GT(blocked, rays / 20);
    }
}

/*
 * Checks BuildLightTargets, which finds the lightmaps a light reaches and, for a dynamic light,
 * builds one surface per reached lightmap and lists the objects that use them. The fixture lays
 * out three lightmaps and clears their dirty marks, so that a mark seen later comes from the light
 * under test. Tests fill a Light by hand, build it, move it or make the build fail, and read its
 * tables together with the global lightmapDirty. A rebuild also depends on what the previous build
 * left in the same Light.
 */
#include "lightmap/light_targets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"
#include "level/textures.h"
#include "pixels/surface.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_lightmaps.h"

namespace {

// Three lightmaps side by side, each texture index equal to its lightmap index:
//   object 0 and 3 use lm0 (x 0..4), object 1 uses lm1 (x 100..104), object 2 uses lm2
//   (x 8..12, an 8 x 8 ARGB 4444 texture); object 4 is a record without lightmap coordinates
//   whose lightmap index reads 0. Every quad lies in z = 0 and faces up.
class ThreeLightmaps : public ::testing::Test {
protected:
    void SetUp() override {
        LevelBuilder builder;
        builder.AddTexture("lm0");
        builder.AddTexture("lm1");
        builder.AddTexture("lm2");
        builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
        builder.AddObject(LightmapQuad(100, 0, 104, 4, 0, 1));
        builder.AddObject(LightmapQuad(8, 0, 12, 4, 0, 2));
        builder.AddObject(LightmapQuad(0, 10, 4, 14, 0, 0));
        ObjectSpec plain = LightmapQuad(4, 0, 8, 4, 0, 0);
        plain.kind = 0;
        builder.AddObject(plain);
        level_ = std::make_unique<LoadedLevel>(builder);
        // Replaced before BuildLightmapInfo, which takes each lightmap's size from its surface;
        // done later, lm2 would be laid out with the old size.
        textureSurfaces[2] = platform::Surface::Create(8, 8, platform::PixelFormat::Argb4444());
        ASSERT_EQ(BuildLightmapInfo(), 1);
        // A fresh layout marks its lightmaps dirty, which would hide the marks a light sets.
        ClearDirty();
    }
    void TearDown() override {
        platform::SurfaceFaults::Reset();
        level_.reset();
    }

    static void ClearDirty() {
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 0;
    }
    static std::vector<uint32_t> Dirty() {
        return std::vector<uint32_t>(lightmapDirty.get(), lightmapDirty.get() + lightmapCount);
    }
    static std::vector<uint32_t> Table(const std::unique_ptr<uint32_t[]>& table, uint32_t n) {
        return std::vector<uint32_t>(table.get(), table.get() + n);
    }
    // A light as the light list allocates it, placed and ranged.
    static Light MakeLight(uint32_t isDynamic, float x, float y, float z, float range) {
        Light light{};
        light.isDynamic = isDynamic;
        light.position[0] = x, light.position[1] = y, light.position[2] = z;
        light.range = range;
        light.rangeSquared = range * range;
        // Both tables are indexed by lightmap, so the layout has to exist before a light is made.
        // They start at zero, so a new light counts as having reached nothing.
        light.affectsLightmap = std::make_unique<uint32_t[]>(lightmapCount);
        if (isDynamic) light.dlmSlotOfLightmap = std::make_unique<uint32_t[]>(lightmapCount);
        return light;
    }

    ScopedTestDir dir_;
    std::unique_ptr<LoadedLevel> level_;
};

TEST_F(ThreeLightmaps, DynamicLightGetsOneSurfaceAndItsObjectsPerReachedLightmap) {
    // A nearest texel centre of lm0 is (3.5, 2.5, 0), at squared distance 6.25 + 0.25 + 1 = 7.5,
    // well under 25. On lm2 it is (8.25, 2.25, 0) at 6.125, while the centres of lm1 start at x =
    // 100.5.
    Light light = MakeLight(1, 6, 2, 1, 5);  // between lm0 and lm2, far from lm1
    StartTestLog();
    ASSERT_EQ(BuildLightTargets(light), 1);
    EXPECT_EQ(StopTestLog(),
              "BuildLightTargets\n"
              "chk1\nlm0 affected\n"
              "chk1\nchk2\n"
              "chk1\nlm2 affected\n"
              "Dynamic light: numLM = 2, numObj = 3\n"
              "Building from lm0\nBuildSurfFromSurf\n\nCreating dlm of size 4 x 4\nfini\n\n"
              "Building from lm2\nBuildSurfFromSurf\n\nCreating dlm of size 8 x 8\nfini\n\n");
    EXPECT_EQ(light.dlmCount, 2u);
    EXPECT_EQ(Table(light.affectsLightmap, 3), (std::vector<uint32_t>{1, 0, 1}));
    // Reached lightmaps get slots in lightmap order. The value 3 equals the lightmap count and
    // stands for no slot.
    EXPECT_EQ(Table(light.dlmSlotOfLightmap, 3), (std::vector<uint32_t>{0, 3, 1}));
    EXPECT_EQ(Table(light.dlmLightmapIndex, 2), (std::vector<uint32_t>{0, 2}));
    // Grouped by slot, in object order within a slot; the record without lightmap is none.
    EXPECT_EQ(light.targetObjectCount, 3u);
    // Object 3, with y from 10 to 14, is beyond the light's range but is still a target because it
    // shares lm0 with object 0: the list goes by lightmap, not by distance.
    EXPECT_EQ(Table(light.targetObjects, 3), (std::vector<uint32_t>{0, 3, 2}));
    ASSERT_TRUE(light.dlmSurfaces[0] && light.dlmSurfaces[1]);
    EXPECT_EQ(light.dlmSurfaces[0]->width(), 4u);
    EXPECT_EQ(light.dlmSurfaces[0]->format(), platform::PixelFormat::Rgb565());
    EXPECT_EQ(light.dlmSurfaces[1]->width(), 8u);
    EXPECT_EQ(light.dlmSurfaces[1]->height(), 8u);
    EXPECT_EQ(light.dlmSurfaces[1]->format(), platform::PixelFormat::Argb4444());
    EXPECT_NE(light.dlmSurfaces[0], textureSurfaces[0]);
    EXPECT_EQ(light.dlmDirty, 1u);
    EXPECT_EQ(light.pulseIntensity, 1.0f);
    EXPECT_EQ(light.pulseStep, 0.05f);
    EXPECT_EQ(LightTargetsUsable(light), 1);
    EXPECT_EQ(Dirty(), (std::vector<uint32_t>{0, 0, 0}));  // no static lightmap changes

    // A rebuild replaces the surfaces; a release frees them and keeps the counts.
    std::weak_ptr<platform::Surface> old = light.dlmSurfaces[0];
    light.position[0] = 102;
    ASSERT_EQ(BuildLightTargets(light), 1);
    // A weak pointer does not keep the surface alive, so its expiry shows that nothing else held
    // the old one.
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(light.dlmCount, 1u);
    EXPECT_EQ(Table(light.dlmSlotOfLightmap, 3), (std::vector<uint32_t>{3, 0, 3}));
    EXPECT_EQ(Table(light.targetObjects, 1), (std::vector<uint32_t>{1}));
    old = light.dlmSurfaces[0];
    ReleaseLightTargets(light);
    EXPECT_TRUE(old.expired());
    EXPECT_FALSE(light.dlmSurfaces || light.dlmLightmapIndex || light.targetObjects);
    // After a release the counts still describe the last build, so they don't tell whether the
    // arrays exist.
    EXPECT_EQ(light.dlmCount, 1u);
    EXPECT_EQ(light.targetObjectCount, 1u);
    EXPECT_TRUE(light.affectsLightmap && light.dlmSlotOfLightmap);
}

TEST_F(ThreeLightmaps, RangeReachesATexelAtExactlyItsSquaredDistance) {
    // Texel (0, 0) of lm0 lies at (0.5, 0.5, 0); the light is 3 above it.
    const struct {
        float rangeSquared;
        int reaches;
    } cases[] = {{9.0f, 1}, {std::nextafter(9.0f, 0.0f), 0}};
    for (const auto& c : cases) {
        // The range is 0 and only rangeSquared is set afterwards, so the decision must rest on the
        // squared value. The squared distance is 3 * 3 = 9: a limit of 9 reaches, the next smaller
        // float does not.
        Light light = MakeLight(0, 0.5f, 0.5f, 3, 0);
        light.rangeSquared = c.rangeSquared;
        EXPECT_EQ(LightReachesLightmap(lightmaps[0], light), c.reaches) << c.rangeSquared;
    }
}

TEST_F(ThreeLightmaps, LightBehindOrInThePlaneOfEveryFaceReachesNothing) {
    for (float z : {-1.0f, 0.0f}) {
        // A range of 1000 takes in all three lightmaps by distance, so only the direction of the
        // faces can turn the light away. Lying exactly in their plane counts as not facing.
        Light light = MakeLight(0, 2, 2, z, 1000);
        StartTestLog();
        ASSERT_EQ(BuildLightTargets(light), 1);
        EXPECT_EQ(StopTestLog(), "BuildLightTargets\nchk1\nchk2\nchk1\nchk2\nchk1\nchk2\n") << z;
        EXPECT_EQ(Table(light.affectsLightmap, 3), (std::vector<uint32_t>{0, 0, 0})) << z;
        EXPECT_EQ(Dirty(), (std::vector<uint32_t>{0, 0, 0})) << z;
    }
}

TEST_F(ThreeLightmaps, MovedStaticLightMarksTheLightmapsBeforeAndAfter) {
    Light light = MakeLight(0, 2, 2, 1, 3);
    ASSERT_EQ(BuildLightTargets(light), 1);
    EXPECT_EQ(Dirty(), (std::vector<uint32_t>{1, 0, 0}));
    ClearDirty();
    light.position[0] = 10;
    ASSERT_EQ(BuildLightTargets(light), 1);
    // lm0 is marked because the light has left it and its old share must go, lm2 because the light
    // now reaches it. The build therefore goes by the earlier reach as well as the new one.
    EXPECT_EQ(Dirty(), (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(Table(light.affectsLightmap, 3), (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_FALSE(light.dlmSurfaces);
    EXPECT_EQ(LightTargetsUsable(light), 1);
}

TEST_F(ThreeLightmaps, FailedSurfaceLeavesTheLightUnusableUntilItsNextBuild) {
    struct Case {
        const char* what;
        void (*inject)();
        const char* tail;
        uint32_t targetObjects;
    };
    // FailCreations(1, 1) lets one creation through and fails the next, so the two objects of lm0
    // are already listed when lm2 fails. With the very first lock failing, no object is listed. A
    // single failed lock is enough here, unlike in the layout, which retries.
    const Case cases[] = {
        {"second creation fails", [] { platform::SurfaceFaults::FailCreations(1, 1); },
         "Building from lm2\nBuildSurfFromSurf\n\nCreating dlm of size 8 x 8\n"
         "Failed creating surface\n\nnot possible to buildfini\n",
         2},
        {"first lock fails", [] { platform::SurfaceFaults::FailLocks(1); },
         "Building from lm0\nBuildSurfFromSurf\n\nFailed locking surface\n\n"
         "not possible to buildfini\n",
         0},
    };
    for (const Case& c : cases) {
        Light light = MakeLight(1, 6, 2, 1, 5);
        light.pulseIntensity = 0.25f;
        c.inject();
        StartTestLog();
        EXPECT_EQ(BuildLightTargets(light), 0) << c.what;
        const std::string log = StopTestLog();
        platform::SurfaceFaults::Reset();
        ASSERT_GE(log.size(), strlen(c.tail));
        EXPECT_EQ(log.substr(log.size() - strlen(c.tail)), c.tail) << c.what;
        EXPECT_EQ(LightTargetsUsable(light), 0) << c.what;
        // The slot count stays at 2 although not all surfaces exist, so LightTargetsUsable has to
        // be asked before the slots are used.
        EXPECT_EQ(light.dlmCount, 2u) << c.what;
        EXPECT_EQ(light.targetObjectCount, c.targetObjects) << c.what;
        EXPECT_EQ(light.dlmDirty, 1u) << c.what;
        EXPECT_EQ(light.pulseIntensity, 0.25f) << c.what;

        light.position[2] = 2;  // its next change builds it again
        EXPECT_EQ(BuildLightTargets(light), 1) << c.what;
        EXPECT_EQ(LightTargetsUsable(light), 1) << c.what;
        EXPECT_EQ(light.pulseIntensity, 1.0f) << c.what;
    }
}

TEST_F(ThreeLightmaps, DynamicLightReachingNothingHasNoSlotsAndIsUsable) {
    Light light = MakeLight(1, 2, 2, -1, 1000);
    ASSERT_EQ(BuildLightTargets(light), 1);
    EXPECT_EQ(light.dlmCount, 0u);
    EXPECT_EQ(light.targetObjectCount, 0u);
    EXPECT_EQ(Table(light.dlmSlotOfLightmap, 3), (std::vector<uint32_t>{3, 3, 3}));
    // Reaching nothing is a finished result and not a failure, so a usable light may still have no
    // surface.
    EXPECT_EQ(LightTargetsUsable(light), 1);
}

TEST(BuildSurfFromSurf, MissingSourceGivesNoSurface) {
    ScopedTestDir dir;
    StartTestLog();
    EXPECT_FALSE(BuildSurfFromSurf(nullptr));
    EXPECT_EQ(StopTestLog(), "BuildSurfFromSurf\n\nFailed locking surface\n\n");
}

}  // namespace

/*
 * Exercises the linked list of lights: creating at a camera position, deleting from the middle and
 * both ends, and loading records while surface creation fails. The list hangs off LightList, a
 * head node that is not itself a light; the tests compare the globals lightCount,
 * dynamicLightCount and selectedLight with a fresh walk by Lights(). LightsInit has to run before
 * a light is created, and LightsCleanup writes data/demo.lit as it ends the list. The second
 * fixture loads a level with three lightmaps, so lights there have surfaces to build and dirty
 * flags to mark.
 */
#include "lights/light_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lightmap/light_targets.h"
#include "lights_fixture.h"
#include "pixels/surface.h"
#include "support/lit_level.h"
#include "world/level_lightmaps.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

using LightListTest = LightsTest;

TEST_F(LightListTest, LightAtTheCameraHasTheDefaultsAndIsSelected) {
    ASSERT_EQ(LightsInit(), 1);
    float camera[3] = {1.5f, -2, 300};
    ASSERT_EQ(CreateLightAtCamera(camera, 1), 1);
    camera[0] = 99;  // a copy of the position at that moment
    ASSERT_EQ(Lights().size(), 1u);
    const Light& light = *Lights()[0];
    EXPECT_EQ(light.isDynamic, 1u);
    EXPECT_EQ(light.falloff, FalloffQuadratic);
    EXPECT_EQ(light.castShadows, 1u);
    EXPECT_EQ(light.position[0], 1.5f);
    EXPECT_EQ(light.position[1], -2.0f);
    EXPECT_EQ(light.position[2], 300.0f);
    EXPECT_EQ(light.range, 150.0f);
    // Stored beside range, so the two have to agree: 150 * 150 = 22500.
    EXPECT_EQ(light.rangeSquared, 22500.0f);
    EXPECT_EQ(light.color[0], 234);
    EXPECT_EQ(light.color[1], 234);
    EXPECT_EQ(light.color[2], 234);
    EXPECT_EQ(selectedLight, &light);
    EXPECT_EQ(lightCount, 1u);
    EXPECT_EQ(dynamicLightCount, 1u);
    EXPECT_EQ(light.prev, LightList);
}

TEST_F(LightListTest, DeleteUnlinksAndCountsDown) {
    ASSERT_EQ(LightsInit(), 1);
    const float camera[3] = {0, 0, 0};
    for (uint32_t dynamic : {0u, 1u, 0u, 1u}) ASSERT_EQ(CreateLightAtCamera(camera, dynamic), 1);
    // A snapshot of the pointers in creation order (static, dynamic, static, dynamic). Entries
    // stay in it after DeleteLight, so a deleted one must not be dereferenced below.
    std::vector<Light*> lights = Lights();
    DeleteLight(lights[1]);
    EXPECT_EQ(Lights(), (std::vector<Light*>{lights[0], lights[2], lights[3]}));
    EXPECT_EQ(lights[2]->prev, lights[0]);
    EXPECT_EQ(lightCount, 3u);
    EXPECT_EQ(dynamicLightCount, 1u);
    DeleteLight(lights[3]);  // the last one
    EXPECT_EQ(lights[2]->next, nullptr);
    DeleteLight(lights[0]);  // the first one
    EXPECT_EQ(LightList->next, lights[2]);
    EXPECT_EQ(lights[2]->prev, LightList);
    EXPECT_EQ(lightCount, 1u);
    EXPECT_EQ(dynamicLightCount, 0u);
}

// Three lightmaps along x: lm0 at 0..4, lm1 at 100..104, lm2 at 8..12, all facing up.
class LitLevelLights : public LightsTest {
protected:
    void SetUp() override {
        LightsTest::SetUp();
        LevelBuilder builder;
        for (const char* name : {"lm0", "lm1", "lm2"}) builder.AddTexture(name);
        builder.AddObject(LightmapQuad(0, 0, 4, 4, 0, 0));
        builder.AddObject(LightmapQuad(100, 0, 104, 4, 0, 1));
        builder.AddObject(LightmapQuad(8, 0, 12, 4, 0, 2));
        level_ = std::make_unique<LoadedLevel>(builder);
        ASSERT_EQ(BuildLightmapInfo(), 1);
        ASSERT_EQ(LightsInit(), 1);
    }
    void TearDown() override {
        // Cleared first, so a fault armed by a test that stopped at an ASSERT does not reach the
        // next test.
        platform::SurfaceFaults::Reset();
        LightsTest::TearDown();  // lights go before the lightmaps they point into
        level_.reset();
    }
    static std::vector<uint32_t> Dirty() {
        return std::vector<uint32_t>(lightmapDirty.get(), lightmapDirty.get() + lightmapCount);
    }
    static void ClearDirty() {
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 0;
    }

    std::unique_ptr<LoadedLevel> level_;
};

TEST_F(LitLevelLights, DeletingAStaticLightMarksExactlyItsLightmaps) {
    const float between[3] = {6, 2, 1};  // next to lm0 and lm2, far from lm1
    ASSERT_EQ(CreateLightAtCamera(between, 1), 1);
    ASSERT_EQ(CreateLightAtCamera(between, 0), 1);
    for (Light* light : Lights()) {
        // From (6, 2, 1) the nearest points of lm0 (x = 4) and lm2 (x = 8) are 2*2 + 1*1 = 5 away
        // squared, within 25; lm1 is 94*94 + 1 = 8837 away. The default 22500 would take in lm1
        // too, so the targets are built again after the change.
        light->rangeSquared = 25;
        ASSERT_EQ(BuildLightTargets(*light), 1);
    }
    ClearDirty();

    DeleteLight(Lights()[0]);  // dynamic: marks nothing
    EXPECT_EQ(Dirty(), (std::vector<uint32_t>{0, 0, 0}));
    // The dynamic light is gone, so index 0 is now the static one.
    DeleteLight(Lights()[0]);
    EXPECT_EQ(Dirty(), (std::vector<uint32_t>{1, 0, 1}));
    EXPECT_EQ(lightCount, 0u);
    EXPECT_EQ(dynamicLightCount, 0u);
}

TEST_F(LitLevelLights, LightWhoseSurfacesFailStaysListedButUnusable) {
    const float camera[3] = {2, 2, 1};
    platform::SurfaceFaults::FailCreations(1);
    EXPECT_EQ(CreateLightAtCamera(camera, 1), 0);
    platform::SurfaceFaults::Reset();
    ASSERT_EQ(Lights().size(), 1u);
    Light* failed = Lights()[0];
    EXPECT_EQ(lightCount, 1u);
    EXPECT_EQ(dynamicLightCount, 1u);
    EXPECT_EQ(selectedLight, nullptr);
    EXPECT_EQ(LightTargetsUsable(*failed), 0);

    // Its next change builds it again.
    ASSERT_EQ(BuildLightTargets(*failed), 1);
    EXPECT_EQ(LightTargetsUsable(*failed), 1);

    // Written with the others, so the file's count matches its records.
    LightsCleanup();
    // 11 bytes are the version and count (4 each) plus three ambient bytes; a record takes 84, 36
    // of fields and 48 reserved.
    EXPECT_EQ(ReadFileBytes("data/demo.lit").size(), 11u + 84);
}

TEST_F(LitLevelLights, FileRecordWhoseSurfacesFailIsListedAndTheNextOneFollows) {
    LightsCleanup();  // replace the empty file written at set-up
    WriteFileBytes("data/demo.lit",
                   LightFileBytes(1, 2, {MakeRecord(0, 2, 2, 1, 10), MakeRecord(1, 2, 2, 1, 10)},
                                  "\x14\x14\x14"));
    platform::SurfaceFaults::FailCreations(1);
    ASSERT_EQ(LightsInit(), 1);
    platform::SurfaceFaults::Reset();
    const std::vector<Light*> lights = Lights();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lightCount, 2u);
    EXPECT_EQ(dynamicLightCount, 1u);
    EXPECT_EQ(selectedLight, lights[0]);  // the last light that came up whole
    EXPECT_EQ(LightTargetsUsable(*lights[1]), 0);
    // lm1 is 98 units from both lights, well past their range of 10, so its flag does not come
    // from their reach. No ClearDirty ran here, so marks left from set-up count as well.
    EXPECT_EQ(Dirty(), (std::vector<uint32_t>{1, 1, 1}));
}

}  // namespace

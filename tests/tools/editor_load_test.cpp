// The tiny generated level as the editor meets it: loaded with its textures, mip levels,
// alpha channel and lights, then given a static build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/level_paths.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "lights/light_list.h"
#include "mkdemo/demo_generator.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

namespace {

class EditorLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(mkdemo::WriteDemo(".", 0, plan, error)) << error;
        SetLevelPaths();
        StartTestLog();
    }
    void TearDown() override {
        if (LightList) LightsCleanup();
        LevelCleanup();
    }
    ScopedTestDir dir;
    mkdemo::DemoPlan plan;
};

TEST_F(EditorLoadTest, LoadsEveryTextureLightmapAndLight) {
    ASSERT_EQ(LevelInit(), 1);
    ASSERT_EQ(LightsInit(), 1);
    const std::string log = StopTestLog();
    EXPECT_NE(log.find("Creating alpha channel texture from grate.bmp, grate_a.bmp"),
              std::string::npos);
    EXPECT_NE(log.find("9 mip levels"), std::string::npos) << "a 256 texture with all its levels";
    EXPECT_EQ(log.find("WARNING"), std::string::npos) << log;
    ASSERT_EQ(lightmapCount, plan.atlas.lightmapCount);
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        const Lightmap& lightmap = lightmaps[i];
        EXPECT_EQ(lightmap.size, plan.atlas.size);
        uint32_t covered = 0;
        for (uint32_t t = 0; t < lightmap.size * lightmap.size; ++t)
            covered += lightmap.texels[t].object != nullptr;
        EXPECT_GT(covered, 0u) << lightmap.name;
        EXPECT_LT(covered, lightmap.size * lightmap.size) << lightmap.name;
    }
    EXPECT_EQ(lightCount, plan.level.lights.size());
    EXPECT_EQ(dynamicLightCount, 1u);
}

TEST_F(EditorLoadTest, StaticBuildShowsLightAndShadow) {
    ASSERT_EQ(LevelInit(), 1);
    ASSERT_EQ(LightsInit(), 1);
    BuildLightmaps(kBuildStatic);
    // On the floor: texels lit well above the ambient 20, and texels that the pillar or the
    // crate keeps at the ambient colour. The file holds texel row j as picture row j.
    int lit = 0, shadowed = 0;
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        const Lightmap& lightmap = lightmaps[i];
        ImagePixels image{};
        ASSERT_EQ(ReadBmp((std::string("data/") + lightmap.name).c_str(), image), 1);
        ASSERT_EQ(image.width, lightmap.size);
        for (uint32_t j = 0; j < lightmap.size; ++j) {
            for (uint32_t k = 0; k < lightmap.size; ++k) {
                const LevelObject* object = lightmap.texels[j * lightmap.size + k].object;
                if (!object || std::string(object->name.text) != "room_floor") continue;
                const uint8_t* pixel = PixelAt(image, k, j);
                lit += *std::min_element(pixel, pixel + 3) > 100;
                shadowed += pixel[0] == 20 && pixel[1] == 20 && pixel[2] == 20;
            }
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_GT(shadowed, 10);
}

}  // namespace

// lumaren-bake with a sun read from the light file: a post's shadow on the floor, the same
// files on every way the bake runs and as the editor's build makes them; a dynamic sun is
// refused as the light file is read and bakes as the point light it then is.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bake_run.h"
#include "base/level_paths.h"
#include "level/bmp.h"
#include "lights/light_sun_tag.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// A face from (x, y0, 0) to (x, y1, height) turned toward -x, on lightmap 1.
ObjectSpec Post(float x, float y0, float y1, float height) {
    ObjectSpec post;
    post.name = "post";
    post.vertices = {
        {x, y0, 0, 0, 0}, {x, y0, height, 1, 0}, {x, y1, height, 1, 1}, {x, y1, 0, 0, 1}};
    post.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    post.lightmapUVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    post.lightmapIndex = 1;
    return post;
}

// A 32 x 32 floor on a 32-texel lightmap with a post at x = 8, 10 high and 8 wide (y 12 to 20),
// turned toward -x; a sun shining along +x and down at 45 degrees puts the post's shadow on
// x 8 to 18 (the light's point light sits far off, reaching nothing).
void WriteSunFloor(const fs::path& folder, uint32_t isDynamic) {
    fs::create_directories(folder / "data");
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddTexture("post_lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 32, 32, 0, 0));
    builder.AddObject(Post(8, 12, 20, 10));
    const float at[3] = {-500, 16, 500};
    const uint8_t white[3] = {101, 101, 101};
    const uint8_t ambient[3] = {25, 30, 35};
    LightFileRecord sun = LightRecord(at, white, 1, FalloffNone, 1, isDynamic);
    const float along[3] = {1, 0, -1};
    WriteRecordSun(sun, SunAlong(along, 2.0f));
    WriteLevelFiles((folder / "data").c_str(), "demo", builder, {32, 8}, {sun}, ambient);
}

// The blue channel of the floor's lightmap at texel (x, y).
int BlueAt(const fs::path& folder, uint32_t x, uint32_t y) {
    ImagePixels image{};
    EXPECT_EQ(ReadBmp((folder / "data/floor_lm.bmp").c_str(), image), 1) << folder;
    if (!image.pixels) return -1;
    return image.pixels.get()[y * image.stride + 3 * x];
}

TEST(SunLightBake, APostsShadowFallsAlongTheSunTheSameEveryWayAndAsTheEditorBuilds) {
    ScopedTestDir dir;
    for (const std::string quality : {"", " --shadow-samples 16"}) {
        SCOPED_TRACE(quality);
        fs::remove_all("sun");
        WriteSunFloor("sun", 0);
        const BakeRun sun = Bake("sun", "data/demo.kq" + quality);
        ASSERT_EQ(sun.exitCode, 0) << sun.err;
        EXPECT_EQ(sun.log.find("sun"), std::string::npos) << sun.log;
        const std::string files = ReadFileBytes("sun/data/floor_lm.bmp");
        // 25 + floor(101 x cos 45) in the light; ambient alone in the shadow's middle.
        const int lit = 25 + 71;
        EXPECT_EQ(BlueAt("sun", 4, 16), lit) << "before the post";
        EXPECT_EQ(BlueAt("sun", 13, 16), 25) << "in the shadow";
        EXPECT_EQ(BlueAt("sun", 13, 4), lit) << "beside it";
        EXPECT_EQ(BlueAt("sun", 24, 16), lit) << "past its end";

        const std::string ways[] = {"--reference", "--threads 1", "--threads 2", "--threads 3"};
        for (const std::string& way : ways) {
            const fs::path folder = "way" + std::to_string(&way - ways);
            fs::remove_all(folder);
            WriteSunFloor(folder, 0);
            const BakeRun run = Bake(folder, "data/demo.kq " + way + quality);
            ASSERT_EQ(run.exitCode, 0) << way << ": " << run.err;
            EXPECT_EQ(ReadFileBytes(folder / "data/floor_lm.bmp"), files) << way;
        }
        if (!quality.empty()) continue;

        // The editor's build of the same level.
        fs::remove_all("editor");
        WriteSunFloor("editor", 0);
        fs::current_path("editor");
        ASSERT_EQ(SetLevelPaths(), 1);
        ASSERT_EQ(LevelInit(), 1);
        ASSERT_EQ(LightsInit(), 1);
        BuildLightmaps(kBuildStatic | kBuildDynamic);
        LightsCleanup();
        LevelCleanup();
        fs::current_path("..");
        EXPECT_EQ(ReadFileBytes("editor/data/floor_lm.bmp"), files);
    }
}

TEST(SunLightBake, ADynamicSunIsReadAsThePointLightItAlsoIs) {
    ScopedTestDir dir;
    WriteSunFloor("dynamic", 1);
    const BakeRun run = Bake("dynamic", "data/demo.kq");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.log.find("light 1 is a dynamic sun; a sun is static only; read as a point "
                           "light\n"),
              std::string::npos)
        << run.log;
    // The point light far off reaches nothing: the floor keeps the ambient colour.
    EXPECT_EQ(BlueAt("dynamic", 4, 16), 25);
    EXPECT_EQ(BlueAt("dynamic", 24, 16), 25);
}

}  // namespace

// lumaren-bake with spot lights read from the light file: the same files on every way the bake
// runs and as the editor's build makes them, lit only within the cone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bake_run.h"
#include "base/level_paths.h"
#include "level/bmp.h"
#include "lights/light_spot_tag.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// A 32 x 32 floor on a 32-texel lightmap; a static spot 10 above (12, 16) and a dynamic one
// above (20, 16), both shining down with a cone of 20 to 30 degrees, so each lights a disc
// of about 5 around the point below it.
void WriteSpotFloor(const fs::path& folder, bool spots) {
    fs::create_directories(folder / "data");
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 32, 32, 0, 0));
    const float staticAt[3] = {12, 16, 10}, dynamicAt[3] = {20, 16, 10};
    const uint8_t warm[3] = {60, 120, 200}, cool[3] = {200, 90, 40};
    const uint8_t ambient[3] = {25, 30, 35};
    std::vector<LightFileRecord> lights = {
        LightRecord(staticAt, warm, 40, FalloffLinear, 1, 0),
        LightRecord(dynamicAt, cool, 40, FalloffQuadratic, 1, 1)};
    if (spots) {
        for (LightFileRecord& record : lights) {
            WriteRecordSpot(record, SpotCone{true, {0, 0, -1}, 20, 30});
        }
    }
    WriteLevelFiles((folder / "data").c_str(), "demo", builder, {32}, lights, ambient);
}

// Whether the pixel of the floor's lightmap at texel (x, y) is the ambient colour only.
bool AmbientAt(const fs::path& folder, uint32_t x, uint32_t y) {
    ImagePixels image{};
    EXPECT_EQ(ReadBmp((folder / "data/floor_lm.bmp").c_str(), image), 1) << folder;
    if (!image.pixels) return false;
    const uint8_t* p = image.pixels.get() + y * image.stride + 3 * x;
    return p[0] == 25 && p[1] == 30 && p[2] == 35;
}

TEST(SpotLightBake, TheBakeLightsTheConeTheSameEveryWayAndAsTheEditorBuilds) {
    ScopedTestDir dir;
    WriteSpotFloor("point", false);
    ASSERT_EQ(Bake("point", "data/demo.kq").exitCode, 0);
    WriteSpotFloor("spot", true);
    const BakeRun spot = Bake("spot", "data/demo.kq");
    ASSERT_EQ(spot.exitCode, 0) << spot.err;
    EXPECT_EQ(spot.log.find("spot"), std::string::npos) << spot.log;
    const std::string files = ReadFileBytes("spot/data/floor_lm.bmp");
    EXPECT_NE(files, ReadFileBytes("point/data/floor_lm.bmp"));
    // Below the spot it is lit; 10 to its side (beyond 10 x tan 30 = 5.8), only ambient.
    EXPECT_FALSE(AmbientAt("spot", 12, 16));
    EXPECT_TRUE(AmbientAt("spot", 2, 16));
    EXPECT_FALSE(AmbientAt("point", 2, 16));

    const std::string ways[] = {"--reference", "--threads 1", "--threads 2", "--threads 3"};
    for (const std::string& way : ways) {
        const fs::path folder = "way" + std::to_string(&way - ways);
        WriteSpotFloor(folder, true);
        const BakeRun run = Bake(folder, "data/demo.kq " + way);
        ASSERT_EQ(run.exitCode, 0) << way << ": " << run.err;
        EXPECT_EQ(ReadFileBytes(folder / "data/floor_lm.bmp"), files) << way;
    }

    // The editor's build of the same level.
    WriteSpotFloor("editor", true);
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

}  // namespace

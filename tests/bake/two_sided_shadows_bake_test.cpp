// lumaren-bake with two-sided shadows: from the level's NAME.bake or the command line, named in
// the log, the same files every way the bake runs.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "bake_run.h"
#include "level/bmp.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// The sealed room in `folder`/data with a static and a dynamic light above its roof, and the
// level's bake settings file when `settings` is given.
void WriteRoom(const fs::path& folder, const char* settings) {
    fs::create_directories(folder / "data");
    const float staticAt[3] = {4.1f, 3.3f, 7}, dynamicAt[3] = {2.7f, 5.15f, 6};
    const uint8_t warm[3] = {120, 160, 200}, cool[3] = {200, 120, 60};
    const uint8_t ambient[3] = {25, 30, 35};
    WriteLevelFiles((folder / "data").c_str(), "demo", SealedRoom(), {16, 8, 8, 8, 8, 8},
                    {LightRecord(staticAt, warm, 30, FalloffLinear, 1, 0),
                     LightRecord(dynamicAt, cool, 30, FalloffQuadratic, 1, 1)},
                    ambient);
    if (settings) WriteFileBytes(folder / "data/demo.bake", settings);
}

// The distinct colours of a lightmap file.
std::set<std::tuple<uint8_t, uint8_t, uint8_t>> Colours(const fs::path& file) {
    ImagePixels image{};
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
    EXPECT_EQ(ReadBmp(file.c_str(), image), 1) << file;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = image.pixels.get() + y * image.stride + 3 * x;
            colours.insert({p[0], p[1], p[2]});
        }
    }
    return colours;
}

std::string Lightmaps(const fs::path& folder) {
    std::string bytes;
    for (const char* name : {"floor_lm.bmp", "roof_lm.bmp", "wall2_lm.bmp", "wall3_lm.bmp",
                             "wall4_lm.bmp", "wall5_lm.bmp"}) {
        bytes += ReadFileBytes(folder / "data" / name);
    }
    return bytes;
}

// What stdout says of the shadow cache: the same counters whichever way the bake runs.
std::string CacheCounters(const BakeRun& run) {
    const size_t at = run.out.find(" ms; ");
    return at == std::string::npos ? run.out : run.out.substr(at);
}

TEST(TwoSidedShadowsBake, TheLevelsFileSealsTheRoomTheSameEveryWayAndTheLogSaysSo) {
    ScopedTestDir dir;
    WriteRoom("open", nullptr);
    const BakeRun open = Bake("open", "data/demo.kq");
    ASSERT_EQ(open.exitCode, 0) << open.err;
    // The roof faces down, away from the light: ambient only on both sides of the switch.
    const auto ambientOnly = Colours("open/data/roof_lm.bmp");
    ASSERT_EQ(ambientOnly.size(), 1u);
    EXPECT_GT(Colours("open/data/floor_lm.bmp").size(), 1u) << "one-sided, the light leaks in";
    EXPECT_EQ(open.log.find("two_sided"), std::string::npos) << open.log;
    EXPECT_EQ(open.log.find("Two-sided"), std::string::npos) << open.log;

    WriteRoom("sealed", "two_sided_shadows=1\n");
    const BakeRun sealed = Bake("sealed", "data/demo.kq");
    ASSERT_EQ(sealed.exitCode, 0) << sealed.err;
    for (const char* name : {"floor_lm.bmp", "wall2_lm.bmp", "wall5_lm.bmp"}) {
        EXPECT_EQ(Colours(fs::path("sealed/data") / name), ambientOnly) << name;
    }
    EXPECT_NE(sealed.log.find("texel_samples=1 by default\ntwo_sided_shadows=1 from demo.bake\n"),
              std::string::npos)
        << sealed.log;
    EXPECT_NE(sealed.log.find("Two-sided shadows: faces block shadow rays from behind as well\n"),
              std::string::npos)
        << sealed.log;
    EXPECT_EQ(ReadFileBytes("sealed/data/demo.bake"), "two_sided_shadows=1\n");

    const std::string ways[] = {"--reference", "--threads 1", "--threads 2", "--threads 3",
                                "--two-sided-shadows 1 --no-settings --threads 2"};
    for (const std::string& way : ways) {
        const fs::path folder = "way" + std::to_string(&way - ways);
        WriteRoom(folder, "two_sided_shadows=1\n");
        const BakeRun run = Bake(folder, "data/demo.kq " + way);
        ASSERT_EQ(run.exitCode, 0) << way << ": " << run.err;
        EXPECT_EQ(Lightmaps(folder), Lightmaps("sealed")) << way;
        EXPECT_EQ(CacheCounters(run), CacheCounters(sealed)) << way;
    }
    const BakeRun byFlag = Bake("way4", "data/demo.kq --two-sided-shadows 1 --no-settings");
    EXPECT_NE(byFlag.log.find("two_sided_shadows=1 from --two-sided-shadows\n"), std::string::npos)
        << byFlag.log;

    // The flag overrides the file; off, nothing names it.
    WriteRoom("overridden", "two_sided_shadows=1\n");
    const BakeRun overridden = Bake("overridden", "data/demo.kq --two-sided-shadows 0");
    ASSERT_EQ(overridden.exitCode, 0) << overridden.err;
    EXPECT_EQ(Lightmaps("overridden"), Lightmaps("open"));
    EXPECT_EQ(overridden.log.find("two_sided"), std::string::npos) << overridden.log;
    EXPECT_EQ(overridden.log.find("Two-sided"), std::string::npos) << overridden.log;
}

}  // namespace

/*
 * Checks the step that lights the lightmaps and writes them to disk. BuildLightmapsTest runs
 * BuildLightmaps, where flag 1 picks the static lightmaps, flag 2 the dynamic lights, and dirty
 * marks choose the work within each half. LightmapFileTest drives WriteLightmapBmp alone: its file
 * layout, the names it accepts and what it leaves behind on failure. LoadedLevelBuildTest loads a
 * level through LevelInit and LightsInit and compares the shadow cache counters with a separate
 * model of the same rays. The log, paths, counters and surface faults are global, so the fixtures
 * set or clear those they rely on.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "base/level_paths.h"
#include "level/bmp.h"
#include "lightmap/light_targets.h"
#include "lightmap_test_level.h"
#include "lights/light_list.h"
#include "support/full_disk.h"
#include "support/level_files.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

bool Matches(const std::string& text, const char* pattern) {
    return MatchesWhole(text, pattern);
}

// ---- BuildLightmaps on lightmaps in memory ----

class BuildLightmapsTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    void TearDown() override { platform::SurfaceFaults::Reset(); }
    // Two lightmaps "a.bmp" and "b.bmp", a static light reaching both and a dynamic light
    // reaching both.
    static LevelBuilder TwoLightmaps() {
        LevelBuilder builder;
        builder.AddTexture("a.bmp");
        builder.AddTexture("b.bmp");
        builder.AddObject(Quad("a", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, 0));
        builder.AddObject(Quad("b", {4, 0, 0}, {4, 0, 0}, {0, 4, 0}, 1));
        return builder;
    }
    // Both lights hang 3 above the quads, which together span x from 0 to 8. The corner farthest
    // from kDynamic is (8, 4, 0), about 6.2 away, so a range of 20 takes in both lightmaps.
    static constexpr LightSpec kStatic{{4, 2, 3}, {200, 200, 200}, 20};
    static constexpr LightSpec kDynamic{{3, 2, 3}, {200, 200, 200}, 20, FalloffNone, 1, 1};
    ScopedTestDir dir;
};

TEST_F(BuildLightmapsTest, FlagsChooseTheHalvesAndOnlyTheirDirtyMarksAreCleared) {
    struct Case {
        uint32_t flags;
        const char* log;
        bool staticDone, dynamicDone;
    };
    // The pitch of 8 is 4 texels of 2 bytes. The times are left open in the patterns because they
    // differ from run to run.
    const Case cases[] = {
        {1,
         "(Calculate LM\n\ndim = 4 4, pitch = 8\nCreating bmp <(a|b).bmp>\n){2}"
         "lm calc: [0-9]+ ms\n\n\n",
         true, false},
        {2, "Calculate DLM\n\n(dim = 4 4, pitch = 8\n){2}dlm calc: [0-9]+ ms\n\n\n", false, true},
        {3,
         "(Calculate LM\n\ndim = 4 4, pitch = 8\nCreating bmp <(a|b).bmp>\n){2}"
         "lm calc: [0-9]+ ms\n\nCalculate DLM\n\n(dim = 4 4, pitch = 8\n){2}"
         "dlm calc: [0-9]+ ms\n\n\n",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags);
        LightmapScene scene(TwoLightmaps());
        scene.AddLight(kStatic);
        Light& dynamic = scene.AddLight(kDynamic);
        // Removed so that a file found afterwards can only come from this build.
        fs::remove_all("data/a.bmp");
        fs::remove_all("data/b.bmp");
        std::vector<BuildStep> steps;
        StartTestLog();
        BuildLightmaps(c.flags, [&](const BuildStep& step) { steps.push_back(step); });
        const std::string log = StopTestLog();
        EXPECT_TRUE(Matches(log, c.log)) << log;
        EXPECT_TRUE(log.find("<a.bmp>") < log.find("<b.bmp>") || !c.staticDone);
        EXPECT_EQ(lightmapDirty[0], c.staticDone ? 0u : 1u);
        EXPECT_EQ(lightmapDirty[1], c.staticDone ? 0u : 1u);
        EXPECT_EQ(dynamic.dlmDirty, c.dynamicDone ? 0u : 1u);
        EXPECT_EQ(fs::exists("data/a.bmp"), c.staticDone);
        EXPECT_EQ(fs::exists("data/b.bmp"), c.staticDone);

        std::vector<std::string> seen;
        for (const BuildStep& s : steps) {
            seen.push_back((s.dynamic ? "light " : "lightmap ") + std::to_string(s.index) + " " +
                           std::to_string(s.done) + "/" + std::to_string(s.total));
        }
        std::vector<std::string> expected;
        if (c.staticDone) expected = {"lightmap 0 1/2", "lightmap 1 2/2"};
        // The index is the light's place in the list, where the static light is 0, while the total
        // counts just the one dynamic light.
        if (c.dynamicDone) expected.push_back("light 1 1/1");
        EXPECT_EQ(seen, expected);
    }
}

TEST_F(BuildLightmapsTest, NothingDirtyLogsBothTimesAndWritesNothing) {
    LightmapScene scene(TwoLightmaps());
    scene.AddLight(kStatic);
    scene.AddLight(kDynamic);
    // Uses up the dirty marks. The second build goes by those marks and not by the files, so it
    // does not bring back the deleted one.
    BuildLightmaps(3);
    fs::remove_all("data/a.bmp");
    StartTestLog();
    BuildLightmaps(3);
    EXPECT_TRUE(Matches(StopTestLog(), "lm calc: [0-9]+ ms\n\ndlm calc: [0-9]+ ms\n\n\n"));
    EXPECT_FALSE(fs::exists("data/a.bmp"));
}

TEST_F(BuildLightmapsTest, FailedCalculationsStayDirtyForTheNextBuild) {
    LightmapScene scene(TwoLightmaps());
    Light& dynamic = scene.AddLight(kDynamic);
    // The first lightmap retries until it gives up and stays dirty. Its attempts use up so many of
    // the 1000 failures that the second one gets its lock and is finished, which is why the two
    // marks differ. The faults are set anew below so that the dynamic half fails too.
    platform::SurfaceFaults::FailLocks(1000);
    BuildLightmaps(1);
    EXPECT_EQ(lightmapDirty[0], 1u);
    EXPECT_EQ(lightmapDirty[1], 0u);
    platform::SurfaceFaults::FailLocks(1000);
    BuildLightmaps(2);
    EXPECT_EQ(dynamic.dlmDirty, 1u);
    platform::SurfaceFaults::Reset();
    BuildLightmaps(3);
    EXPECT_EQ(lightmapDirty[0], 0u);
    EXPECT_EQ(dynamic.dlmDirty, 0u);
}

TEST_F(BuildLightmapsTest, DynamicLightWhoseTargetsFailedIsLeftOut) {
    LightmapScene scene(TwoLightmaps());
    // Set after the scene is made, so that the fault hits the surfaces AddLight builds: the first
    // of the two succeeds and the second fails.
    platform::SurfaceFaults::FailCreations(1, 1);
    Light& dynamic = scene.AddLight(kDynamic);
    ASSERT_FALSE(LightTargetsUsable(dynamic));
    StartTestLog();
    BuildLightmaps(2);
    EXPECT_TRUE(Matches(StopTestLog(), "dlm calc: [0-9]+ ms\n\n\n"));
    EXPECT_EQ(dynamic.dlmDirty, 1u);
}

TEST_F(BuildLightmapsTest, WorkingDirectoryIsTheSameAfterABuild) {
    LightmapScene scene(TwoLightmaps());
    scene.AddLight(kStatic);
    const fs::path before = fs::current_path();
    BuildLightmaps(3);
    EXPECT_TRUE(fs::exists("data/a.bmp"));
    EXPECT_EQ(fs::current_path(), before);
}

// ---- The lightmap file ----

class LightmapFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartTestLog();
        strcpy(dataFolder, "data");
        fs::create_directory("data");
    }
    // A size x size buffer whose pixel (row, column) is (row, column, 7).
    static std::vector<uint8_t> Pattern(uint32_t size) {
        std::vector<uint8_t> buffer;
        for (uint32_t row = 0; row < size; ++row) {
            for (uint32_t column = 0; column < size; ++column) {
                buffer.insert(buffer.end(),
                              {static_cast<uint8_t>(row), static_cast<uint8_t>(column), 7});
            }
        }
        return buffer;
    }
    ScopedTestDir dir;
};

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value;
    // Copied because a header field may sit at an unaligned offset. The bytes are taken in the
    // machine's own order, which fits a BMP on a little-endian one.
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

TEST_F(LightmapFileTest, SixtyFourSquareGivesTheStandardHeaderAndSize) {
    const std::vector<uint8_t> buffer = Pattern(64);
    ASSERT_EQ(WriteLightmapBmp(buffer.data(), 64, "lm.bmp"), 1);
    const std::string bytes = ReadFileBytes("data/lm.bmp");
    // 54 header bytes plus 64 rows of 64 * 3 = 192 bytes make 12342. 192 is a multiple of 4, so
    // the rows need no padding.
    ASSERT_EQ(bytes.size(), 12342u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // Each entry is read as 32 bits, so offset 26 covers two 16-bit fields at once: 1 plane and,
    // in the upper half, 0x18 = 24 bits per pixel.
    const std::pair<size_t, uint32_t> fields[] = {
        {2, 12342}, {6, 0},  {10, 54}, {14, 40}, {18, 64}, {22, 64}, {26, 0x180001},
        {30, 0},    {34, 0}, {38, 0},  {42, 0},  {46, 0},  {50, 0}};
    for (const auto& [at, value] : fields) EXPECT_EQ(U32At(bytes, at), value) << "offset " << at;
    // Buffer row 63 is stored first.
    EXPECT_EQ(bytes.substr(54, 6), std::string("\x3f\x00\x07\x3f\x01\x07", 6));
    EXPECT_EQ(StopTestLog(), "Creating bmp <lm.bmp>\n");
}

TEST_F(LightmapFileTest, TwoSquarePadsItsRowsAndReadsBack) {
    const std::vector<uint8_t> buffer = Pattern(2);
    ASSERT_EQ(WriteLightmapBmp(buffer.data(), 2, "lm.bmp"), 1);
    const std::string bytes = ReadFileBytes("data/lm.bmp");
    ASSERT_EQ(bytes.size(), 54u + 2 * 8);
    // A row of 2 pixels is 6 bytes, padded to 8, and row 1 comes first because the file is stored
    // bottom up. The explicit length of 16 keeps the zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(bytes.substr(54), std::string("\x01\x00\x07\x01\x01\x07\x00\x00"
                                            "\x00\x00\x07\x00\x01\x07\x00\x00",
                                            16));
    const std::vector<Colour> read = ReadLightmapFile("data/lm.bmp");
    const std::vector<Colour> expected = {{0, 0, 7}, {0, 1, 7}, {1, 0, 7}, {1, 1, 7}};
    EXPECT_EQ(read, expected);
}

TEST_F(LightmapFileTest, NamesThatWouldLeaveTheDataFolderAreRefused) {
    fs::create_directory("outside");
    WriteFileBytes("victim.bmp", "keep");
    fs::create_directory_symlink("../outside", "data/linked");
    fs::create_symlink("../victim.bmp", "data/evil.bmp");
    const std::vector<uint8_t> buffer = Pattern(4);
    const std::string absolute = (fs::current_path() / "outside" / "abs.bmp").string();
    // Among the names are climbs with either kind of slash, an absolute path, a linked folder and
    // a linked file. The linked ones look harmless as text, so links have to be followed before
    // the place is judged.
    const char* names[] = {"../victim.bmp",
                           "..\\victim.bmp",
                           "sub/../../victim.bmp",
                           absolute.c_str(),
                           "linked/lm.bmp",
                           "evil.bmp",
                           "",
                           ".."};
    // The counter runs on across tests in the same process, so its growth is compared and not its
    // value.
    const uint32_t failedBefore = lightmapFilesFailed;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        StartTestLog();
        EXPECT_EQ(WriteLightmapBmp(buffer.data(), 4, name), 0);
        EXPECT_EQ(StopTestLog(),
                  std::string("Refusing to write <") + name + "> outside the data folder\n");
    }
    EXPECT_EQ(lightmapFilesFailed - failedBefore, std::size(names));
    EXPECT_EQ(ReadFileBytes("victim.bmp"), "keep");
    EXPECT_TRUE(fs::is_empty("outside"));
    EXPECT_TRUE(fs::is_symlink("data/evil.bmp"));
}

TEST_F(LightmapFileTest, WindowsNamesAndLinksInsideLandOnTheFileTheLevelLoads) {
    fs::create_directories("data/maps");
    fs::create_directories("data/real");
    WriteFileBytes("data/maps/lm.bmp", "old");
    WriteFileBytes("data/real/target.bmp", "old");
    fs::create_symlink("real/target.bmp", "data/linked.bmp");
    const std::vector<uint8_t> buffer = Pattern(4);
    const uint32_t writtenBefore = lightmapFilesWritten;

    // Backslash and letter case are resolved to the existing maps/lm.bmp. Its 3 old bytes become
    // 54 + 4 * 12 = 102, since a row of 4 pixels is 12 bytes without padding.
    EXPECT_EQ(WriteLightmapBmp(buffer.data(), 4, "Maps\\LM.BMP"), 1);
    EXPECT_EQ(ReadFileBytes("data/maps/lm.bmp").size(), 54u + 4 * 12);
    EXPECT_FALSE(fs::exists("data/Maps"));

    // The link must stay a link while its target gets the new content; replacing the link itself
    // would leave the target old.
    EXPECT_EQ(WriteLightmapBmp(buffer.data(), 4, "linked.bmp"), 1);
    EXPECT_TRUE(fs::is_symlink("data/linked.bmp"));
    EXPECT_EQ(ReadFileBytes("data/real/target.bmp").size(), 54u + 4 * 12);

    EXPECT_EQ(WriteLightmapBmp(buffer.data(), 4, "sub\\new.bmp"), 0);  // no such folder
    EXPECT_EQ(lightmapFilesWritten - writtenBefore, 2u);
    // Nothing but the files themselves is left behind.
    size_t entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator("data")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 5u);  // maps, maps/lm.bmp, real, real/target.bmp, linked.bmp
}

TEST_F(LightmapFileTest, FullDiskKeepsTheOldFile) {
    WriteFileBytes("data/lm.bmp", "old lightmap");
    const std::vector<uint8_t> buffer = Pattern(64);
    StartTestLog();  // opened before the limit matters: the log stays small
    int result;
    {
        // Writes beyond 4 KiB fail as on a full disk.
        ScopedFileSizeLimit fullDisk(4096);
        // The bitmap takes 12342 bytes, about three times the limit, so it can't be written in
        // full. The old content must survive, and no partial file may stay beside it.
        result = WriteLightmapBmp(buffer.data(), 64, "lm.bmp");
    }

    EXPECT_EQ(result, 0);
    EXPECT_EQ(StopTestLog(), "Creating bmp <lm.bmp>\nFailed writing o/p file\n");
    EXPECT_EQ(ReadFileBytes("data/lm.bmp"), "old lightmap");
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator("data")) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(LightmapFileTest, MissingDataFolderWritesNothing) {
    fs::remove("data");
    const std::vector<uint8_t> buffer = Pattern(4);
    const fs::path before = fs::current_path();
    EXPECT_EQ(WriteLightmapBmp(buffer.data(), 4, "lm.bmp"), 0);
    // With the data folder gone, the bitmap must not land in the working directory instead.
    EXPECT_FALSE(fs::exists("lm.bmp"));
    EXPECT_EQ(fs::current_path(), before);
}

// ---- A level loaded from its files, with real shadows ----

// The floor (8 x 8 texels over 8 x 8 units, z = 0) and a blocker over part of it (z = 2),
// both facing up; the blocker's faces are (v0, v1, v2) below its diagonal from (1, 2) to
// (5, 6) and (v0, v2, v3) above it.
LevelBuilder ShadowLevel() {
    LevelBuilder builder;
    builder.AddTexture("floor_lm.bmp");
    builder.AddTexture("blocker_lm.bmp");
    builder.AddObject(Quad("floor", {0, 0, 0}, {8, 0, 0}, {0, 8, 0}, 0));
    builder.AddObject(Quad("blocker", {1, 2, 2}, {4, 0, 0}, {0, 4, 0}, 1));
    return builder;
}

// Which blocker face, if any, stops the ray from the light to the point, worked out without
// the lighting code: the ray meets the plane z = 2 inside the square (1, 2)-(5, 6), on one
// side of its diagonal. The scene keeps every meeting point clear of the edges.
std::optional<int> BlockingFace(const float light[3], const float point[3]) {
    if (point[2] > 1) return std::nullopt;  // texels of the blocker itself
    // t is the part of the way from the light to the point at which the ray has come down to z =
    // 2. From (4.1, 3.3, 6) to (4.5, 4.5, 0) it is 4 / 6, which gives x = 4.37 and y = 4.1. That
    // is inside the square, and 2.1 < 3.37 puts it below the diagonal, on face 0.
    const double t = (light[2] - 2.0) / (light[2] - point[2]);
    const double x = light[0] + t * (point[0] - light[0]);
    const double y = light[1] + t * (point[1] - light[1]);
    // The last margin measures the gap to the diagonal. Close to an edge, rounding could make this
    // arithmetic and the lighting code pick different faces, so a scene with such a ray fails the
    // test.
    const double margins[] = {x - 1, 5 - x, y - 2, 6 - y, (y - 2) - (x - 1)};
    for (double m : margins) EXPECT_GT(std::fabs(m), 1e-3) << "meets an edge: " << x << "," << y;
    if (x < 1 || x > 5 || y < 2 || y > 6) return std::nullopt;
    return (y - 2) < (x - 1) ? 0 : 1;
}

// Plays the one-face cache over the rays a build casts, in its order.
struct CacheModel {
    std::optional<int> cached;
    uint32_t hits = 0, misses = 0;
    void Ray(const float light[3], const float point[3]) {
        const std::optional<int> face = BlockingFace(light, point);
        // A ray that nothing blocks counts as neither hit nor miss and leaves the remembered face
        // in place. The faces 0, 0, none, 1, 0 give one hit and three misses.
        if (!face) return;
        if (cached == face) {
            ++hits;
        } else {
            ++misses;
            cached = face;
        }
    }
    // Every texel of the lightmap, row by row; all of them face both lights.
    void Lightmap(uint32_t index, const Light& light) {
        // The leading colons are needed because inside this struct the plain name means the
        // method.
        const ::Lightmap& lightmap = lightmaps[index];
        for (uint32_t t = 0; t < lightmap.size * lightmap.size; ++t) {
            Ray(light.position, lightmap.texels[t].position);
        }
    }
};

class LoadedLevelBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        strcpy(dataFolder, "data");
        strcpy(levelName, "shadows");
        const uint8_t ambient[3] = {30, 40, 50};
        WriteLevelFiles("data", "shadows", ShadowLevel(), {8, 4},
                        {RecordOf({{4.1f, 3.3f, 6}, {200, 180, 160}, 30, FalloffLinear}),
                         RecordOf({{2.7f, 5.15f, 5}, {90, 120, 150}, 30, FalloffQuadratic, 1, 1})},
                        ambient);
        StartTestLog();
        // The cache and its counters outlive a test, so they start from nothing here, as a new
        // CacheModel does.
        ForgetShadowCache();
        cacheHits = cacheMisses = 0;
        ASSERT_EQ(LevelInit(), 1);
        ASSERT_EQ(LightsInit(), 1);
        ASSERT_EQ(lightCount, 2u);
        // The level's lights begin after the first node of the list, in the order of the records
        // written above: static, then dynamic.
        staticLight = LightList->next;
        dynamicLight = staticLight->next;
    }
    void TearDown() override {
        LightsCleanup();
        LevelCleanup();
        ForgetShadowCache();
        shadowsOff = 0;
    }
    ScopedTestDir dir;
    Light* staticLight = nullptr;
    Light* dynamicLight = nullptr;
};

TEST_F(LoadedLevelBuildTest, CacheCountersOfAScriptedSequenceMatchAnIndependentModel) {
    CacheModel model;
    auto expectCounters = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(cacheHits, model.hits);
        EXPECT_EQ(cacheMisses, model.misses);
    };

    BuildLightmaps(3);
    // The model must be fed in the order of the build, static lightmaps first and then the dynamic
    // light's. With a one-face cache, another order of the same rays could give other counts.
    model.Lightmap(0, *staticLight);
    model.Lightmap(1, *staticLight);
    model.Lightmap(0, *dynamicLight);
    model.Lightmap(1, *dynamicLight);
    EXPECT_GT(model.hits, 0u);
    // The blocker has only two faces, so a third miss means that one was pushed out and met again.
    EXPECT_GT(model.misses, 2u);
    expectCounters("first full build");

    // Moving the static light dirties both lightmaps again.
    const float moved[3] = {3.6f, 4.7f, 5.5f};
    memcpy(staticLight->position, moved, sizeof moved);
    BuildLightTargets(*staticLight);
    BuildLightmaps(1);
    model.Lightmap(0, *staticLight);
    model.Lightmap(1, *staticLight);
    expectCounters("static build after the move");

    BuildLightmaps(1);
    expectCounters("nothing dirty");

    shadowsOff = 1;
    // Marks the light dirty again, since the first full build cleared it. With shadows off the
    // cache is not consulted, so the model is left as it is.
    BuildLightTargets(*dynamicLight);
    BuildLightmaps(2);
    shadowsOff = 0;
    expectCounters("dynamic build without shadows");

    // The cache still holds the last blocker of the static build.
    BuildLightTargets(*dynamicLight);
    // The static lightmaps are clean here, so asking for both halves casts only the dynamic
    // light's rays.
    BuildLightmaps(3);
    model.Lightmap(0, *dynamicLight);
    model.Lightmap(1, *dynamicLight);
    expectCounters("dynamic build with shadows");
}

TEST_F(LoadedLevelBuildTest, BuildWritesLightmapsTheNextLoadReads) {
    BuildLightmaps(3);
    const std::vector<Colour> floor = ReadLightmapFile("data/floor_lm.bmp");
    ASSERT_EQ(floor.size(), 64u);
    // Ambient 30, 40, 50 plus light, capped; shadowed texels keep the ambient colour.
    size_t shadowed = 0;
    for (const Colour& c : floor) {
        EXPECT_GE(c[0], 30);
        EXPECT_LE(c[2], 180);
        shadowed += c == Colour{30, 40, 50};
    }
    // The blocker hides only part of the floor, so a count of none or all 64 would mean wrong
    // shadows.
    EXPECT_GT(shadowed, 0u);
    EXPECT_LT(shadowed, 64u);
    EXPECT_EQ(ReadLightmapFile("data/blocker_lm.bmp").size(), 16u);
}

}  // namespace

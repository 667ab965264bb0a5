// End-to-end runs of lumaren-bake on small generated levels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "bake_run.h"
#include "base/level_paths.h"
#include "base/log.h"
#include "level/bmp.h"
#include "lightmap/lightmap_build.h"
#include "lightmap/shadow_ray.h"
#include "support/full_disk.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// Has the identify command read the picture, as a check that does not depend on this program's own
// BMP code. A machine without that command gives false as well.
bool Identifies(const fs::path& file) {
    return std::system(("identify '" + file.string() + "' >/dev/null 2>&1").c_str()) == 0;
}

// Run times are the part of the log that differs between equal runs. The pattern matches inside
// both "lm calc: 12 ms" and "dlm calc: 12 ms".
std::string WithoutTimes(const std::string& log) {
    return ReplaceMatches(log, "calc: [0-9]+ ms", "calc: ? ms");
}

// The editor's own stages, run in this process in `folder`: the log of level and light
// loading, one full build and the counters.
std::string EditorRun(const fs::path& folder) {
    // The stages work on the state of this process: the working folder, dataFolder, levelName, the
    // shadow cache and its counters. The working folder is put back before the log is read,
    // because `folder` may be relative to it.
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    strcpy(dataFolder, "data");
    strcpy(levelName, "demo");
    // An earlier run in this process may have filled the cache and raised the counters. The bake
    // program starts as a new process, so the counter lines can agree only if this run starts from
    // zero too.
    ForgetShadowCache();
    cacheHits = cacheMisses = 0;
    // Opened before the first stage and closed before the cleanup stages, so that the log holds
    // loading, build and counters but not the messages of the cleanup.
    LogInit("log.txt");
    LevelInit();
    LightsInit();
    BuildLightmaps(kBuildStatic | kBuildDynamic);
    LogMessage("%u cache hits, %u cache misses\n", cacheHits, cacheMisses);
    LogCleanup();
    // Unlike the bake this writes the light file again, in the editor's own folder.
    LightsCleanup();
    LevelCleanup();
    fs::current_path(previous);
    return ReadFileBytes(folder / "log.txt");
}

// `dir` is a member and so exists before SetUp writes the level. The level is called demo and lies
// in "data", which is where the bake looks when it gets no options.
class BakeTest : public ::testing::Test {
protected:
    void SetUp() override { WriteShadowLevel("data", "demo"); }
    ScopedTestDir dir;
};

// Two identical levels go through the two routes, the program and the editor's stages in this
// process. The log and both pictures must then agree byte for byte, apart from the times.
TEST_F(BakeTest, WritesTheLogAndLightmapsTheEditorWould) {
    fs::create_directory("editor");
    WriteShadowLevel("editor/data", "demo");
    const std::string editorLog = EditorRun("editor");

    const BakeRun run = Bake(".", "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutTimes(run.log), WithoutTimes(editorLog));
    EXPECT_TRUE(
        ContainsMatch(run.log, "\n[0-9]+ cache hits, [0-9]+ cache misses\n$"));
    // rfind with position 0 compares only at the start of the log, so this means "begins with".
    EXPECT_TRUE(run.log.rfind("LevelInit\nLoading demo.kq\n", 0) == 0);
    for (const char* name : {"floor_lm.bmp", "blocker_lm.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ReadFileBytes(fs::path("data") / name),
                  ReadFileBytes(fs::path("editor/data") / name));
        EXPECT_TRUE(Identifies(fs::path("data") / name));
    }
    // The light file is only read.
    EXPECT_EQ(ReadFileBytes("data/demo.lit").size(), 11u + 2 * 84);
    // One of the level's two lights is static, so a single dynamic light is counted; the files
    // written are the two lightmaps.
    EXPECT_TRUE(MatchesWhole(run.out,
                             "2 lightmaps and 1 dynamic lights calculated, 2 files written in "
                             "[0-9]+ ms; [0-9]+ cache hits, [0-9]+ cache misses\n"))
        << run.out;
    // Progress counts from 1, while the number in brackets is an index from 0: the dynamic light
    // is the second record and so light 1.
    EXPECT_EQ(run.err,
              "lightmaps 1/2 (lightmap 0)\nlightmaps 2/2 (lightmap 1)\n"
              "dynamic lights 1/1 (light 1)\n");
}

TEST_F(BakeTest, BuildsRunInTheOrderGiven) {
    // Each --build adds a build to the same run, here in the reverse of the order in which a full
    // build logs its times.
    const BakeRun run = Bake(".", "--build dynamic --build static --build all");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const size_t dynamicTime = run.log.find("dlm calc:");
    // "dlm calc:" contains "lm calc:", so the line break in front is needed to keep the search
    // from finding the dynamic time.
    const size_t staticTime = run.log.find("\nlm calc:");
    ASSERT_NE(dynamicTime, std::string::npos);
    EXPECT_LT(dynamicTime, staticTime);
    // The closing "all" finds nothing dirty and only logs its times.
    EXPECT_TRUE(
        ContainsMatch(run.log, "\n\nlm calc: [0-9]+ ms\n\ndlm calc: [0-9]+ ms\n\n\n[0-9]+ cache hits"));
    // First and last place are the same, so the dynamic lightmaps were calculated once although
    // two of the builds include them.
    EXPECT_EQ(run.log.find("Calculate DLM"), run.log.rfind("Calculate DLM"));
}

TEST_F(BakeTest, ExportsEverySurfaceAsAPicture) {
    const BakeRun run = Bake(".", "--export-surfaces shots/all");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The sides follow the lightmaps of WriteShadowLevel, 8 for the floor and 4 for the blocker.
    // Light 1 is the dynamic one and has a picture for each of them; light 0 is static and adds
    // none.
    const std::pair<const char*, uint32_t> pictures[] = {
        {"lm0.bmp", 8}, {"lm1.bmp", 4}, {"light1_slot0.bmp", 8}, {"light1_slot1.bmp", 4}};
    for (const auto& [name, side] : pictures) {
        SCOPED_TRACE(name);
        const fs::path path = fs::path("shots/all") / name;
        uint32_t width = 0, height = 0;
        EXPECT_EQ(ReadBmpHeader(path.c_str(), width, height), 1);
        EXPECT_EQ(width, side);
        EXPECT_EQ(height, side);
        EXPECT_TRUE(Identifies(path));
    }
    // The loop above would not notice extra pictures; the count does.
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator("shots/all")) count += entry.is_regular_file();
    EXPECT_EQ(count, std::size(pictures));
}

// Whether the exported picture holds the expanded EmptyMarker (248, 0, 248).
bool HoldsMarker(const char* path) {
    const std::string bytes = ReadFileBytes(path);
    // The search starts at 54, behind the 14-byte and 40-byte headers of a BMP file, so header
    // bytes cannot match. The length 3 is needed because the marker holds a zero byte, and the
    // marker reads the same in blue-green-red order.
    return bytes.find(std::string("\xf8\x00\xf8", 3), 54) != std::string::npos;
}

TEST_F(BakeTest, SwitchesReachTheCalculation) {
    BakeRun run = Bake(".", "--no-dlm-blur --no-dlm-fill --export-surfaces raw");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Slot 1 is the blocker's lightmap, whose right half no surface covers. With blur and fill
    // both off its empty texels keep the marker.
    EXPECT_TRUE(HoldsMarker("raw/light1_slot1.bmp"));
    run = Bake(".", "--export-surfaces filtered");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The same picture with the default filters: the marker must be gone, which shows that the
    // switches made the difference above.
    EXPECT_FALSE(HoldsMarker("filtered/light1_slot1.bmp"));
    // With shadows on the cache is used. This is the counterpart of the last check, where
    // --shadows-off leaves both counters at zero.
    EXPECT_FALSE(ContainsMatch(run.log, "\n0 cache hits, 0 cache misses\n$"));

    run = Bake(".", "--shadows-off");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ContainsMatch(run.log, "\n0 cache hits, 0 cache misses\n$"));
}

// The last line of the log: the counters of the shadow cache.
std::string CounterLine(const std::string& log) {
    // The log ends with a line break, so the search starts one character before it and finds the
    // break in front of the last line. For "a\nb\n" it starts at 2, finds 1 and returns "b\n".
    const size_t start = log.rfind('\n', log.size() - 2);
    return start == std::string::npos ? log : log.substr(start + 1);
}

TEST_F(BakeTest, EveryThreadCountAndThePlainBakeWriteTheSameFiles) {
    // The bake with the default threads stays in "data" and is what the other runs are compared
    // with.
    const BakeRun defaults = Bake(".", "");
    ASSERT_EQ(defaults.exitCode, 0) << defaults.err;
    for (const char* arguments : {"--reference", "--threads 1", "--threads 3"}) {
        SCOPED_TRACE(arguments);
        // Each run gets a newly generated level, removed again at the end of the pass, so none
        // starts from lightmaps that were already baked.
        fs::create_directory("other");
        WriteShadowLevel("other/data", "demo");
        const BakeRun run = Bake("other", arguments);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const char* name : {"floor_lm.bmp", "blocker_lm.bmp"}) {
            EXPECT_EQ(ReadFileBytes(fs::path("other/data") / name),
                      ReadFileBytes(fs::path("data") / name))
                << name;
        }
        EXPECT_EQ(WithoutTimes(run.log), WithoutTimes(defaults.log));
        // Already part of the comparison above; on its own a difference in the counters is easier
        // to read.
        EXPECT_EQ(CounterLine(run.log), CounterLine(defaults.log));
        // Progress comes in order, one line per calculation, whatever the threads.
        EXPECT_EQ(run.err, defaults.err);
        fs::remove_all("other");
    }
}

TEST_F(BakeTest, FailuresEndWithAOneLineMessage) {
    BakeRun run = Bake(".", "--level missing");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "lumaren-bake: cannot load level missing from data (see log.txt)\n");

    // A lightmap named outside the data folder is read but never written.
    LevelBuilder builder;
    // The name leads from the data folder "other" up into the working folder, so the picture lies
    // outside the level's folder.
    builder.AddTexture("../outside_lm.bmp");
    builder.AddObject(LightmapQuad(0, 0, 8, 8, 0, 0));
    const uint8_t ambient[3] = {20, 20, 20};
    WriteLevelFiles("other", "escape", builder, {8}, {}, ambient);
    const std::string before = ReadFileBytes("outside_lm.bmp");
    run = Bake(".", "--data other --level escape --build static");
    EXPECT_EQ(run.exitCode, 1);
    // Compared from the first message of the program on. The refusal stands before the progress
    // line, so it is known before the lightmap is calculated; the lightmap is calculated all the
    // same, and the summary at the end counts the file.
    EXPECT_EQ(run.err.substr(run.err.find("lumaren-bake:")),
              "lumaren-bake: cannot write lightmap ../outside_lm.bmp in other: it lies outside "
              "that folder\nlightmaps 1/1 (lightmap 0)\n"
              "lumaren-bake: 1 lightmap files could not be written (see log.txt)\n");
    EXPECT_EQ(ReadFileBytes("outside_lm.bmp"), before);

    // The export needs a folder but the path names the level file, which exists and is not one.
    run = Bake(".", "--export-surfaces data/demo.kq");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.substr(run.err.find("lumaren-bake:")),
              "lumaren-bake: cannot write data/demo.kq\n");
}

TEST_F(BakeTest, ExportsTheBakedLevelAsAGltfScene) {
    BakeRun run = Bake(".", "--export scene.glb");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Two quads of two triangles each, with one image for each lightmap. Of the level's two lights
    // one is counted as exported.
    EXPECT_NE(run.out.find("scene.glb: 2 objects, 4 triangles, 2 images, 1 lights\n"),
              std::string::npos)
        << run.out;
    // The four characters with which a binary glTF file begins.
    EXPECT_EQ(ReadFileBytes("scene.glb").substr(0, 4), "glTF");

    run = Bake(".", "--export missing/scene.glb");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.substr(run.err.find("lumaren-bake:")),
              "lumaren-bake: the output folder missing does not exist\n");
    // The missing folder is not created on the way to the error.
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(BakeTest, ALevelFileAnywhereBakesAsItsFolderWould) {
    const BakeRun inFolder = Bake(".", "");
    ASSERT_EQ(inFolder.exitCode, 0) << inFolder.err;
    // The same level under another name in another folder, baked from a third one: the log
    // goes to the working folder, the lightmaps and lights stay with the level.
    fs::create_directories("elsewhere");
    fs::create_directories("run");
    WriteShadowLevel("elsewhere/levels", "yard");
    // The path is relative to "run", where Bake starts the program; neither the level nor a "data"
    // folder is there.
    const BakeRun byFile = Bake("run", "../elsewhere/levels/yard.kq");
    ASSERT_EQ(byFile.exitCode, 0) << byFile.err;
    // With the level's name swapped the logs must be equal, so the log does not depend on the
    // folders the level was loaded from.
    EXPECT_EQ(ReplaceMatches(WithoutTimes(byFile.log), "yard", "demo"),
              WithoutTimes(inFolder.log));
    for (const char* lightmap : {"floor_lm.bmp", "blocker_lm.bmp"}) {
        EXPECT_EQ(ReadFileBytes(fs::path("elsewhere/levels") / lightmap),
                  ReadFileBytes(fs::path("data") / lightmap))
            << lightmap;
    }
    // A "data" folder here would mean that the bake had used its default folder beside the level
    // file's own.
    EXPECT_FALSE(fs::exists("run/data"));
}

TEST_F(BakeTest, ALevelFileThatCannotBeOpenedEndsWithOneLine) {
    struct Case {
        std::string arguments, err;
    };
    const Case cases[] = {
        {"nowhere/none.kq", "lumaren-bake: Cannot open nowhere/none.kq: No such file or directory\n"},
        {"data/demo.lit", "lumaren-bake: Cannot open data/demo.lit: a level file's name ends in .kq\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const BakeRun run = Bake(".", c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        // The level file is turned down before the log is opened.
        EXPECT_FALSE(fs::exists("log.txt"));
    }
    // A level file and the folder or name options contradict each other.
    const BakeRun both = Bake(".", "data/demo.kq --data data");
    EXPECT_NE(both.exitCode, 0);
    EXPECT_FALSE(fs::exists("log.txt"));
}

// Every file below `folder` with its bytes.
std::map<fs::path, std::string> FolderBytes(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Keys are paths and folders have an empty text, so a new, missing or changed file each
        // makes two maps differ.
        files[entry.path()] = entry.is_regular_file() ? ReadFileBytes(entry.path()) : "";
    }
    return files;
}

// Feeds the bake a light file cut at each kind of place, and one of another version. The run has
// to end with the reason alone and leave the level's folder and both requested outputs untouched.
TEST_F(BakeTest, ALightFileThatDoesNotReadWholeStopsTheBakeBeforeAnyWrite) {
    const std::string whole = ReadFileBytes("data/demo.lit");
    // 8 bytes for version and count, 84 for each of the two lights and 3 for the ambient colour,
    // 179 in all. The cuts below are built on these sizes.
    ASSERT_EQ(whole.size(), 11u + 2 * 84);
    std::string otherVersion = whole;
    // The version is stored with its lowest byte first, so changing byte 0 from 1 to 2 makes it
    // version 2.
    otherVersion[0] = 2;
    struct Case {
        std::string bytes;
        const char* why;
    };
    // The cuts are an empty file, the version alone, one byte short of the header, the header
    // alone, one light and 50 bytes of the next, both lights without the colour, and the colour
    // with one of its 3 bytes.
    const Case cases[] = {
        {otherVersion, "is of version 2, not 1"},
        {"", "ends inside its version and light count"},
        {whole.substr(0, 4), "ends inside its version and light count"},
        {whole.substr(0, 7), "ends inside its version and light count"},
        {whole.substr(0, 8), "ends after 0 of 2 lights"},
        {whole.substr(0, 8 + 84 + 50), "ends after 1 of 2 lights"},
        {whole.substr(0, 8 + 2 * 84), "ends before its ambient colour"},
        {whole.substr(0, whole.size() - 2), "ends before its ambient colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why + (" at " + std::to_string(c.bytes.size()) + " bytes"));
        WriteFileBytes("data/demo.lit", c.bytes);
        // Taken after the damaged file is in place. Only "data" is compared, since the redirected
        // outputs of the run land beside it.
        const auto before = FolderBytes("data");
        const BakeRun run = Bake(".", "--export scene.glb --preview preview.bmp");
        EXPECT_EQ(run.exitCode, 1);
        // The whole error output is this one line. A progress line would mean that the bake had
        // begun to calculate.
        EXPECT_EQ(run.err, "lumaren-bake: data/demo.lit " + std::string(c.why) +
                               "; no lightmap was baked or written\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FolderBytes("data"), before);
        EXPECT_FALSE(fs::exists("scene.glb"));
        EXPECT_FALSE(fs::exists("preview.bmp"));
    }
    // A folder in the light file's place is no light file either.
    fs::remove("data/demo.lit");
    fs::create_directory("data/demo.lit");
    const BakeRun run = Bake(".", "");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "lumaren-bake: data/demo.lit is a folder; no lightmap was baked or "
                       "written\n");
    // Without a light file the level bakes with no lights, as the editor shows it.
    fs::remove("data/demo.lit");
    EXPECT_EQ(Bake(".", "").exitCode, 0);
}

TEST_F(BakeTest, ALightmapNamedLikeAnotherPictureOfTheLevelIsNotWritten) {
    // Base textures bricks.bmp, stone.bmp and WALLS.bmp; lightmaps named like the first (in
    // other letter case), like its first mip level, like the second's alpha companion, and
    // walls.bmp, a file of its own beside WALLS.bmp.
    fs::create_directories("clash/Mips");
    LevelBuilder builder;
    // The position in this list is the texture index used in the pairs below. It needs a file
    // system that tells letter case apart, or walls.bmp and WALLS.bmp would be one file.
    for (const char* name : {"bricks.bmp", "BRICKS.BMP", "Mips\\01bricks.bmp", "walls.bmp",
                             "stone.bmp", "stone_a.bmp", "WALLS.bmp"}) {
        builder.AddTexture(name);
    }
    // Pairs of lightmap and base texture: BRICKS.BMP and the mip level lie on bricks.bmp (0),
    // walls.bmp on WALLS.bmp (6) and stone_a.bmp on stone.bmp (4).
    for (const auto& [lightmap, base] : {std::pair{1u, 0u}, {2u, 0u}, {3u, 6u}, {5u, 4u}}) {
        ObjectSpec object = LightmapQuad(0, 0, 8, 8, static_cast<float>(lightmap), lightmap);
        object.textureIndex = base;
        builder.AddObject(object);
    }
    const float at[3] = {4, 4, 9};
    const uint8_t white[3] = {200, 200, 200}, ambient[3] = {20, 20, 20};
    // One side for each texture in list order. The mip picture is 4, half of the 8 of bricks.bmp.
    WriteLevelFiles("clash", "demo", builder, {8, 8, 4, 8, 8, 8, 8},
                    {LightRecord(at, white, 40, FalloffLinear, 0, 0)}, ambient);
    fs::remove("clash/BRICKS.BMP");  // found as bricks.bmp, as level loading finds it
    // A backslash is an ordinary character in a file name here, so the picture was written with it
    // in its name. It is moved to the path that the name stands for.
    fs::rename("clash/Mips\\01bricks.bmp", "clash/Mips/01bricks.bmp");
    const auto before = FolderBytes("clash");

    const BakeRun run = Bake(".", "--data clash --build static");
    EXPECT_EQ(run.exitCode, 1) << run.log;
    // Three of the four lightmaps are refused, each with its own reason, and the summary counts
    // them. walls.bmp is not among them, because it differs from WALLS.bmp.
    for (const char* line :
         {"lumaren-bake: cannot write lightmap BRICKS.BMP in clash: it is also the base texture "
          "bricks.bmp\n",
          "lumaren-bake: cannot write lightmap Mips\\01bricks.bmp in clash: it is also mip level 1 "
          "of bricks.bmp\n",
          "lumaren-bake: cannot write lightmap stone_a.bmp in clash: it is also the alpha "
          "companion stone_a.bmp of stone.bmp\n",
          "lumaren-bake: 3 lightmap files could not be written (see log.txt)\n"}) {
        EXPECT_NE(run.err.find(line), std::string::npos) << line << run.err;
    }
    EXPECT_NE(run.log.find("Refusing to write <BRICKS.BMP>: it is also the base texture "
                           "bricks.bmp\n"),
              std::string::npos)
        << run.log;
    // The rest is baked; every other picture keeps its bytes.
    auto after = FolderBytes("clash");
    // walls.bmp is the one lightmap that may change. Putting its old bytes back lets a single
    // comparison cover all the other files, including ones that should not have appeared.
    EXPECT_NE(after[fs::path("clash/walls.bmp")], before.at("clash/walls.bmp"));
    after[fs::path("clash/walls.bmp")] = before.at("clash/walls.bmp");
    EXPECT_EQ(after, before);
}

TEST_F(BakeTest, AFullDiskIsReportedOnStderrToo) {
    // The working folder, and with it log.txt, on the disk that fills up.
    ScopedFullDisk disk("full");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    disk.Empty();
    WriteShadowLevel("full/data", "demo");
    const auto before = FolderBytes("full/data");
    // The level has to be written and recorded before this, since nothing more fits afterwards.
    disk.Fill();
    // Its messages go elsewhere, or they would not be written either.
    const int status = std::system("cd full && '" LUMAREN_BAKE_PATH
                                   "' --build static >../out.txt 2>../err.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
    const std::string err = ReadFileBytes("err.txt");
    // Both lightmaps are named, so the first failed write does not end the run.
    for (const char* line :
         {"lumaren-bake: cannot write lightmap floor_lm.bmp in data: No space left on device\n",
          "lumaren-bake: cannot write lightmap blocker_lm.bmp in data: No space left on device\n",
          "lumaren-bake: 2 lightmap files could not be written (see log.txt)\n"}) {
        EXPECT_NE(err.find(line), std::string::npos) << line << err;
    }
    // The old pictures keep their bytes and no half-written file stays beside them.
    EXPECT_EQ(FolderBytes("full/data"), before);
}

#ifdef LUMAREN_MKDEMO_PATH
TEST(BakeDemoTest, GeneratedDemoBakesAsTheEditorWould) {
    ScopedTestDir dir;
    // The demo is generated twice, so that the bake and the editor's stages each start from
    // untouched pictures.
    for (const char* folder : {"bake", "editor"}) {
        const std::string command =
            std::string("'" LUMAREN_MKDEMO_PATH "' ") + folder + " --scale 0 >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    const std::string editorLog = EditorRun("editor");
    const BakeRun run = Bake("bake", "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(WithoutTimes(run.log), WithoutTimes(editorLog));
    size_t files = 0;
    // The names come from the bake's own log, so the test needs no list of the demo's lightmaps.
    for (const std::string& written : FirstGroupOfEachMatch(run.log, "Creating bmp <([^>]+)>")) {
        const fs::path name = fs::path("data") / written;
        SCOPED_TRACE(name.string());
        EXPECT_EQ(ReadFileBytes("bake" / name), ReadFileBytes("editor" / name));
        EXPECT_TRUE(Identifies("bake" / name));
        ++files;
    }
    // Without a match in the log the loop would compare nothing and the test would pass.
    EXPECT_GT(files, 0u);
}
#endif

TEST_F(BakeTest, HelpAndWrongOptions) {
    BakeRun run = Bake(".", "--help");
    EXPECT_EQ(run.exitCode, 0);
    for (const char* option : {"--data", "--level", "--build", "--export-surfaces", "--shadows-off",
                               "--no-dlm-blur", "--no-dlm-fill", "--threads", "--reference"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    // The plain bake always runs on one thread.
    for (const char* wrong :
         {"--build everything", "--threads 0", "--threads many", "--reference --threads 2"}) {
        SCOPED_TRACE(wrong);
        run = Bake(".", wrong);
        EXPECT_NE(run.exitCode, 0);
        // Wrong options end the run before the log is opened.
        EXPECT_FALSE(fs::exists("log.txt"));
    }
}

TEST_F(BakeTest, QualityOptionsAreCheckedAndChangeTheStaticLightmapsOnly) {
    BakeRun run = Bake(".", "--help");
    for (const char* option : {"--bounces", "--bounce-scale", "--shadow-samples", "--ao",
                               "--texel-samples", "the dynamic lightmaps stay direct"}) {
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    // Negative, not a number, beyond the limits.
    for (const char* wrong : {"--bounces -1", "--bounces two", "--bounces 9", "--bounce-scale -0.5",
                              "--bounce-scale 3", "--shadow-samples 0", "--shadow-samples 257",
                              "--ao -4", "--ao far", "--ao 1e9", "--texel-samples 0",
                              "--texel-samples 65"}) {
        SCOPED_TRACE(wrong);
        run = Bake(".", wrong);
        EXPECT_NE(run.exitCode, 0);
        // The option is the part before the first space: "--bounces -1" gives "--bounces", which
        // the message must name.
        const std::string option = std::string(wrong).substr(0, std::string(wrong).find(' '));
        EXPECT_NE(run.err.find(option), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists("log.txt"));
    }

    // The two bakes write their surfaces to different folders, but both write the same lightmap
    // files. The floor's bytes are therefore read before the second bake replaces them.
    ASSERT_EQ(Bake(".", "--export-surfaces direct").exitCode, 0);
    const std::string directFloor = ReadFileBytes("data/floor_lm.bmp");
    run = Bake(".", "--bounces 1 --ao 4 --texel-samples 4 --export-surfaces quality");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(ReadFileBytes("data/floor_lm.bmp"), directFloor);
    uint32_t dynamicSurfaces = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator("direct")) {
        const std::string name = entry.path().filename().string();
        // Only the pictures of dynamic lights, such as light1_slot0.bmp, must stay equal. The lm
        // pictures show the static lightmaps, which the quality options change.
        if (name.rfind("light", 0) != 0) continue;
        EXPECT_EQ(ReadFileBytes(fs::path("quality") / name), ReadFileBytes(entry.path())) << name;
        ++dynamicSurfaces;
    }
    // Makes sure that the loop compared something.
    EXPECT_GT(dynamicSurfaces, 0u);
}

}  // namespace

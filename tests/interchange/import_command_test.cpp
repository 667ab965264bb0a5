// The lumaren-import command as a user runs it, and lumaren-bake on what it wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "imported_level.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "lights/light.h"
#include "program_run.h"
#include "quake3_map_fixture.h"
#include "scene_fixtures.h"
#include "support/full_disk.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

class ImportCommandTest : public ::testing::Test {
protected:
    // The source is in place for each test of the fixture, which is why box.obj also appears in
    // the file lists expected after a failed import.
    void SetUp() override { WriteFileBytes("box.obj", BoxObj("", 50)); }
    ScopedTestDir dir;
};

TEST_F(ImportCommandTest, PrintsOneSummaryLine) {
    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "box.obj out");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole output must match, so one extra line fails. The box's six faces of two triangles
    // give 12 triangles and 6 charts, and the one light is the sun added for a source without
    // lights. Texel size and time are left open.
    EXPECT_TRUE(std::regex_match(
        run.out, std::regex("out/box.kq: 1 objects, 12 triangles, 6 charts, 1 lightmap pages of "
                            "256, texel size [0-9.e+-]+, 1 textures, 1 lights, [0-9.]+ s\n")))
        << run.out;
    EXPECT_NE(run.err.find("the source has no lights; the level is lit by a sky and a sun"),
              std::string::npos)
        << run.err;
    CheckLevelFolder("out", "box");
}

TEST_F(ImportCommandTest, OptionsReachTheLayout) {
    const CommandRun run =
        RunProgram(LUMAREN_IMPORT_PATH, "box.obj out --lightmap-size 64 --texel-size 2 --padding 1 "
                                 "--name Crate --report");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("out/Crate.kq: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("texel size 2,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("pages of 64"), std::string::npos) << run.out;
    // The summary is one line, so more than two newlines means that --report added at least two of
    // its own.
    EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 2) << "the report's lines";
    uint32_t width = 0, height = 0;
    // Reads the size from the image itself, so the option is seen to reach the file and not just
    // the summary.
    ASSERT_EQ(ReadBmpHeader("out/lightmap00.bmp", width, height), 1);
    EXPECT_EQ(width, 64u);
}

// The box is 50 m (an OBJ names no unit): 1600 units by default, 5000 at 100 a metre. The
// daylight sun's marker stands back along its direction from the middle, a diagonal away:
// 25 - cos 50 cos 30 x 50 sqrt 3 = -23.21 m along x.
TEST_F(ImportCommandTest, UnitsPerMetreScalesTheLevelAndIsKeptBesideIt) {
    for (const char* units : {"", "100"}) {
        SCOPED_TRACE(units);
        // Clears the level of the pass before, so the files read below come from this scale.
        fs::remove_all("out");
        const std::string option = *units ? std::string(" --units-per-metre ") + units : "";
        const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "box.obj out" + option);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadFileBytes("out/box.units"),
                  std::string("units_per_metre=") + (*units ? units : "32") + "\n");
        const std::string lights = ReadFileBytes("out/box.lit");
        // The first record starts 8 bytes into the light file; the size check keeps the copy below
        // inside the buffer.
        ASSERT_GE(lights.size(), 8 + sizeof(LightFileRecord));
        LightFileRecord above;
        // Copied out rather than read through a cast pointer, because the string's bytes need not
        // be aligned for the record.
        memcpy(&above, lights.data() + 8, sizeof above);
        // Divided by the scale, both runs must give the same metres: about -743 units at 32 a
        // metre and -2321 at 100.
        EXPECT_NEAR(above.position[0] / (*units ? 100 : 32), -23.21, 0.01) << "scaled";
    }
}

TEST_F(ImportCommandTest, WrongCommandLinesAreRefusedBeforeAnyWork) {
    // A missing output folder, values out of range or not a number, and --texel-size paired with
    // --pages, though the layout test takes --texel-size without it.
    const char* wrong[] = {"box.obj", "box.obj out --lightmap-size 100",
                           "box.obj out --lightmap-size 8192", "box.obj out --texel-size 1 --pages 2",
                           "box.obj out --texel-size 0", "box.obj out --pages 0",
                           "box.obj out --read-time-limit -1", "box.obj out --units-per-metre 0",
                           "box.obj out --units-per-metre 2000000",
                           "box.obj out --units-per-metre metre", "box.obj out --stages-after -1",
                           "box.obj out --stages-after 1e30"};
    for (const char* arguments : wrong) {
        SCOPED_TRACE(arguments);
        const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, arguments);
        EXPECT_NE(run.exitCode, 0);
        // The refusal must come before the output folder is made, which also leaves the next
        // command line a clean start.
        EXPECT_FALSE(fs::exists("out"));
    }
    const CommandRun help = RunProgram(LUMAREN_IMPORT_PATH, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--no-bake"), std::string::npos) << help.out;
}

TEST_F(ImportCommandTest, AFailureIsOneLineOnStandardErrorAndLeavesNothing) {
    // A GLB header is 12 bytes long; this has the magic and at most the version after it, so
    // reading must fail.
    WriteFileBytes("broken.glb", "glTF\x02\0\0\0");
    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "broken.glb out");
    EXPECT_EQ(run.exitCode, 1);
    // The reason's wording is left open, but it may not contain a newline, which holds the message
    // to one line.
    EXPECT_TRUE(std::regex_match(run.err, std::regex("lumaren-import: cannot read broken\\.glb: [^\n]+\n")))
        << run.err;
    EXPECT_TRUE(run.out.empty());
    // The two sources and nothing else: neither part of a level nor a temporary file may remain.
    EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"box.obj", "broken.glb"}));
}

#if defined(__SANITIZE_ADDRESS__)
// Builds with the sanitizers keep the reading process's error output for their reports.
constexpr bool kReaderOutputShows = true;
#else
// Here the reading process's own error output must not reach the user, so the tests compare
// standard error in full instead of only its end.
constexpr bool kReaderOutputShows = false;
#endif

// A file that aborts assimp, and one it loops on until the time limit given.
TEST_F(ImportCommandTest, AFileThatStopsTheReaderIsOneLineAndLeavesNothing) {
    WriteFileBytes("faceless.ply", PlyWithoutItsFaces());
    WriteFileBytes("endless.ply", PlyPromisingEndlessFaces());
    // The first file ends the reader by an abort, the second by the time limit. 0.3 s is also
    // short of the second after which a stage line would appear, so the message stands alone.
    const struct {
        const char* arguments;
        const char* line;
    } cases[] = {
        {"faceless.ply out/level",
         "lumaren-import: the importer stopped on this file: it aborted while reading "
         "faceless.ply\n"},
        {"endless.ply out/level --read-time-limit 0.3",
         "lumaren-import: the importer stopped on this file: it took longer than 0.3 s while "
         "reading endless.ply\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, c.arguments);
        // A reader that is killed or aborts must still become an ordinary exit code 1 of the
        // command, not a crash of the command itself.
        EXPECT_EQ(run.exitCode, 1);
        if (kReaderOutputShows) {
            EXPECT_TRUE(run.err.ends_with(c.line)) << run.err;
        } else {
            EXPECT_EQ(run.err, c.line);
        }
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"box.obj", "endless.ply", "faceless.ply"}));
    }
}

// A quick import shows no stage (above); one that runs past a second shows where it is.
TEST_F(ImportCommandTest, AStageThatRunsPastASecondIsShown) {
    WriteFileBytes("endless.ply", PlyPromisingEndlessFaces());
    // The limit of 2.5 s leaves time for the stage line, due after one second, to be printed
    // before the reader is stopped.
    const CommandRun run =
        RunProgram(LUMAREN_IMPORT_PATH, "endless.ply out --read-time-limit 2.5");
    EXPECT_EQ(run.exitCode, 1);
    const std::string stage = "lumaren-import: reading endless.ply\n";
    const std::string stopped =
        "lumaren-import: the importer stopped on this file: it took longer than 2.5 s while "
        "reading endless.ply\n";
    if (kReaderOutputShows) {
        // rfind with position 0 looks only at the start, so the stage must be the first thing
        // written; whatever a sanitizer prints may lie between it and the last line.
        EXPECT_EQ(run.err.rfind(stage, 0), 0u) << run.err;
        EXPECT_TRUE(run.err.ends_with(stopped)) << run.err;
    } else {
        EXPECT_EQ(run.err, stage + stopped);
    }
}

// A packing that runs past --stages-after shows how far it has got: with 0 every report of
// it is due, the last among them. A Quake 3 map is read in this process, so no reading
// process is forked while the stage lines print.
TEST_F(ImportCommandTest, ASlowPackingShowsHowFarItHasGot) {
    ASSERT_TRUE(quake3_fixture::WritePackage("maps.pk3", {{"maps/room.bsp",
                                                           quake3_fixture::RoomMap()}}));
    // Matches only the finished packing. The back references require the density reached to equal
    // the total and the charts placed to equal the charts there are: "packing 9 charts, density 4
    // of 4, 9 placed" matches, "density 3 of 4" or "8 placed" does not.
    const std::regex packed(
        "lumaren-import: unwrapping 22 triangles: packing ([0-9]+) charts, density ([0-9]+) of "
        "\\2, \\1 placed\n");
    // Matches the first report, made before a chart is placed, when the number of densities is
    // still an estimate marked by ~.
    const std::regex packing(
        "lumaren-import: unwrapping 22 triangles: packing [0-9]+ charts, density 1 of ~[0-9]+, 0 "
        "placed\n");
    const struct {
        const char* options;
        bool shown;
    } cases[] = {{"", false}, {" --stages-after 0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandRun run =
            RunProgram(LUMAREN_IMPORT_PATH, std::string("maps.pk3 out --no-bake") + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(std::regex_search(run.err, packing), c.shown) << run.err;
        EXPECT_EQ(std::regex_search(run.err, packed), c.shown) << run.err;
        // Goes further than the two patterns: without the option no unwrapping line of whatever
        // form may appear.
        EXPECT_EQ(run.err.find("lumaren-import: unwrapping") == std::string::npos, !c.shown);
        fs::remove_all("out");
    }
}

TEST_F(ImportCommandTest, AllowOutsidePathsReadsAMaterialLibraryBesideTheSourcesFolder) {
    fs::create_directories("scene");
    // The library is named by a path that climbs out of scene, the folder of the source, to the
    // paint.mtl written next.
    WriteFileBytes("scene/box.obj", BoxObj("../paint.mtl"));
    WriteFileBytes("paint.mtl", PaintMtl("1 0 0"));
    const CommandRun refused = RunProgram(LUMAREN_IMPORT_PATH, "scene/box.obj refused");
    // A refused library does not fail the import: the level is still written, and the refusal is a
    // note on standard error.
    ASSERT_EQ(refused.exitCode, 0) << refused.err;
    // The note gives the path as the source names it, then where that leads in full, so the user
    // sees which file was meant.
    EXPECT_NE(refused.err.find("lumaren-import: refused scene/../paint.mtl: " +
                               (dir.path() / "paint.mtl").string() + " lies outside " +
                               (dir.path() / "scene").string() +
                               ", the source's folder (--allow-outside-paths reads it)\n"),
              std::string::npos)
        << refused.err;
    const CommandRun allowed =
        RunProgram(LUMAREN_IMPORT_PATH, "scene/box.obj allowed --allow-outside-paths");
    ASSERT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_EQ(allowed.err.find("refused"), std::string::npos) << allowed.err;
    ImagePixels image{};
    ASSERT_EQ(ReadBmp("allowed/paint.bmp", image), 1);
    // Pixels hold blue, green, red, so index 2 is the red channel; the material's red of 1 becomes
    // 255.
    EXPECT_EQ(PixelAt(image, 0, 0)[2], 255) << "the library's red";
}

// Every file of the folder and its bytes.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : FilesBelow(folder)) files[name] = ReadFileBytes(folder / name);
    return files;
}

// Texels of the level's lightmap files that are not black, and those brighter than 100 in
// one channel at least.
struct LightmapTexels {
    int notBlack = 0;
    int bright = 0;
};

LightmapTexels CountLightmapTexels(const fs::path& folder) {
    LightmapTexels texels;
    for (const std::string& name : FilesBelow(folder)) {
        // Takes files by the prefix of their name, which leaves out the level's textures and its
        // other files.
        if (name.rfind("lightmap", 0) != 0) continue;
        ImagePixels image{};
        EXPECT_EQ(ReadBmp((folder / name).c_str(), image), 1) << name;
        for (uint32_t y = 0; y < image.height; ++y) {
            for (uint32_t x = 0; x < image.width; ++x) {
                const uint8_t* pixel = PixelAt(image, x, y);
                // The brightest of the three colour channels decides, so a texel with pure blue of
                // 120 counts as bright. Each comparison below adds 1 or 0.
                const uint8_t brightest = std::max({pixel[0], pixel[1], pixel[2]});
                texels.notBlack += brightest > 0;
                texels.bright += brightest > 100;
            }
        }
    }
    return texels;
}

// The import bakes its level as lumaren-bake, run on the import that leaves the lightmaps
// black, bakes it: the same files, byte for byte, so the editor opens the level lit.
TEST_F(ImportCommandTest, TheLevelIsBakedAsLumarenBakeBakesTheUnbakedImport) {
    ASSERT_TRUE(quake3_fixture::WritePackage("maps.pk3", {{"maps/room.bsp",
                                                           quake3_fixture::RoomMap()}}));
    const struct {
        const char* source;
        const char* name;
        const char* options;
    } cases[] = {
        {"box.obj", "box", ""},
        {"box.obj", "box", "--lightmap-size 64 --texel-size 1"},  // several pages
        {"maps.pk3", "maps", "--keep-lightmap-uvs"},  // the map's lights, pictures and layout
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + c.options);
        const std::string import = std::string(c.source) + " baked " + c.options;
        const CommandRun baked = RunProgram(LUMAREN_IMPORT_PATH, import);
        ASSERT_EQ(baked.exitCode, 0) << baked.err;
        // Takes the same source and options as the baked run, with only the bake left out, so a
        // difference between the folders can come only from the baking.
        const CommandRun unbaked = RunProgram(
            LUMAREN_IMPORT_PATH, std::string(c.source) + " unbaked --no-bake " + c.options);
        ASSERT_EQ(unbaked.exitCode, 0) << unbaked.err;
        EXPECT_EQ(unbaked.err, baked.err) << "the bake adds no line";

        const LightmapTexels lit = CountLightmapTexels("baked");
        // Guards the comparison below, which two equally black folders would also pass.
        EXPECT_GT(lit.bright, 100) << "texels under the lights";
        // Shows that --no-bake really left the work to lumaren-bake; otherwise the folders could
        // match without it doing a thing.
        EXPECT_EQ(CountLightmapTexels("unbaked").notBlack, 0);
        // Bakes in place: the black lightmaps of the unbaked folder are replaced, and that folder
        // is then compared whole.
        const CommandRun bake =
            RunProgram(LUMAREN_BAKE_PATH, std::string("unbaked/") + c.name + ".kq");
        ASSERT_EQ(bake.exitCode, 0) << bake.err << ReadFileBytes("log.txt");
        EXPECT_EQ(FolderBytes("baked"), FolderBytes("unbaked"));
        fs::remove_all("baked");
        fs::remove_all("unbaked");
        // The bake's log lies in the working folder, outside both levels, so it stays out of the
        // comparison and is removed for the next case.
        fs::remove("log.txt");
    }
}

// The disk has room for the level the import writes, not for a baked lightmap beside its
// black one: the import fails and leaves nothing, as any other failure of it does.
TEST_F(ImportCommandTest, ABakeThatCannotWriteALightmapFailsTheImportAndLeavesNothing) {
    ScopedFullDisk disk("disk");
    if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
    disk.Empty();
    // Puts an unbaked level on the disk only to take up the space that one needs.
    ASSERT_EQ(RunProgram(LUMAREN_IMPORT_PATH, "box.obj disk/probe --no-bake --lightmap-size 64")
                  .exitCode,
              0);
    // Filled while the probe is still there, so removing the probe frees just about the room of
    // one unbaked level. Filling after the removal would leave no room, and the import would fail
    // before its bake.
    disk.Fill();
    fs::remove_all("disk/probe");

    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "box.obj disk/out --lightmap-size 64");
    EXPECT_EQ(run.exitCode, 1);
    // Only the end is compared, because the note about a source without lights comes earlier on
    // standard error.
    EXPECT_TRUE(run.err.ends_with(
        "lumaren-import: cannot write lightmap lightmap00.bmp in .: No space left on device\n"
        "lumaren-import: cannot bake the lightmaps: 1 lightmap files could not be written; "
        "--no-bake imports the level with black lightmaps\n"))
        << run.err;
    EXPECT_TRUE(run.out.empty());
    // The filler is all that remains, so the level written before the bake failed has been taken
    // away again.
    EXPECT_EQ(FilesBelow("disk"), std::vector<std::string>{".filler"});
    // The control: the same import without the bake fits the same disk, so the failure above came
    // from the bake's extra space and its cleanup gave the room back.
    EXPECT_EQ(
        RunProgram(LUMAREN_IMPORT_PATH, "box.obj disk/out --no-bake --lightmap-size 64").exitCode,
        0)
        << "room for the level with black lightmaps";
}

// A package's map chosen by name, with its own lightmap layout, which no layout option joins.
TEST_F(ImportCommandTest, QuakeMapOptions) {
    ASSERT_TRUE(quake3_fixture::WritePackage(
        "maps.pk3", {{"maps/one.bsp", quake3_fixture::RoomMap()},
                     {"maps/two.bsp", quake3_fixture::RoomMap()}}));
    for (const char* layout : {"--texel-size 16", "--pages 2", "--lightmap-size 64",
                               "--padding 1", "--hard-angle 10"}) {
        const CommandRun run = RunProgram(
            LUMAREN_IMPORT_PATH, std::string("maps.pk3 out --keep-lightmap-uvs ") + layout);
        EXPECT_NE(run.exitCode, 0) << layout;
        // No folder is left by the refused runs, so the import after the loop starts from nothing.
        EXPECT_FALSE(fs::exists("out"));
    }
    const CommandRun run =
        RunProgram(LUMAREN_IMPORT_PATH, "maps.pk3 out --map two --keep-lightmap-uvs");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The level takes the name of the map chosen with --map; the package with a single map,
    // imported without it in the bake test, gives maps.kq instead.
    EXPECT_EQ(run.out.rfind("out/two.kq: ", 0), 0u) << run.out;
    // Quake 3 lightmaps are 128 texels square, so this size, and not the default 256, shows that
    // the map's own layout was kept.
    EXPECT_NE(run.out.find("1 lightmap pages of 128,"), std::string::npos) << run.out;
}

}  // namespace

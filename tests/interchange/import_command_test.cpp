// The lumaren-import command as a user runs it, and lumaren-bake on what it wrote.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "imported_level.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

struct CommandRun {
    int exitCode;
    std::string out, err;
};

CommandRun RunProgram(const std::string& program, const std::string& arguments) {
    const std::string command =
        "'" + program + "' " + arguments + " >cmd-out.txt 2>cmd-err.txt";
    const int status = std::system(command.c_str());
    CommandRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes("cmd-out.txt"),
                   ReadFileBytes("cmd-err.txt")};
    fs::remove("cmd-out.txt");
    fs::remove("cmd-err.txt");
    return run;
}

class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFileBytes("box.obj", BoxObj("", 50)); }
    ScopedTestDir dir;
};

TEST_F(ImportCommandTest, PrintsOneSummaryLine) {
    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "box.obj out");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::regex_match(
        run.out, std::regex("out/box.kq: 1 objects, 12 triangles, 6 charts, 1 lightmap pages of "
                            "256, texel size [0-9.e+-]+, 1 textures, 1 lights, [0-9.]+ s\n")))
        << run.out;
    EXPECT_NE(run.err.find("one light is placed above the level"), std::string::npos) << run.err;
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
    EXPECT_GT(std::count(run.out.begin(), run.out.end(), '\n'), 2) << "the report's lines";
    uint32_t width = 0, height = 0;
    ASSERT_EQ(ReadBmpHeader("out/lightmap00.bmp", width, height), 1);
    EXPECT_EQ(width, 64u);
}

TEST_F(ImportCommandTest, WrongCommandLinesAreRefusedBeforeAnyWork) {
    const char* wrong[] = {"box.obj", "box.obj out --lightmap-size 100",
                           "box.obj out --lightmap-size 8192", "box.obj out --texel-size 1 --pages 2",
                           "box.obj out --texel-size 0", "box.obj out --pages 0"};
    for (const char* arguments : wrong) {
        SCOPED_TRACE(arguments);
        const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, arguments);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_FALSE(fs::exists("out"));
    }
    EXPECT_EQ(RunProgram(LUMAREN_IMPORT_PATH, "--help").exitCode, 0);
}

TEST_F(ImportCommandTest, AFailureIsOneLineOnStandardErrorAndLeavesNothing) {
    WriteFileBytes("broken.glb", "glTF\x02\0\0\0");
    const CommandRun run = RunProgram(LUMAREN_IMPORT_PATH, "broken.glb out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(std::regex_match(run.err, std::regex("lumaren-import: cannot read broken\\.glb: [^\n]+\n")))
        << run.err;
    EXPECT_TRUE(run.out.empty());
    EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"box.obj", "broken.glb"}));
}

TEST_F(ImportCommandTest, AllowOutsidePathsReadsAMaterialLibraryBesideTheSourcesFolder) {
    fs::create_directories("scene");
    WriteFileBytes("scene/box.obj", BoxObj("../paint.mtl"));
    WriteFileBytes("paint.mtl", PaintMtl("1 0 0"));
    const CommandRun refused = RunProgram(LUMAREN_IMPORT_PATH, "scene/box.obj refused");
    ASSERT_EQ(refused.exitCode, 0) << refused.err;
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
    EXPECT_EQ(PixelAt(image, 0, 0)[2], 255) << "the library's red";
}

// The headless bake opens the imported level as the editor would and lights it.
TEST_F(ImportCommandTest, BakeLightsTheImportedLevel) {
    ASSERT_EQ(RunProgram(LUMAREN_IMPORT_PATH, "box.obj out").exitCode, 0);
    const CommandRun bake = RunProgram(LUMAREN_BAKE_PATH, "--data out --level box");
    ASSERT_EQ(bake.exitCode, 0) << bake.err << ReadFileBytes("log.txt");
    ImagePixels image{};
    ASSERT_EQ(ReadBmp("out/lightmap00.bmp", image), 1);
    int lit = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) lit += PixelAt(image, x, y)[0] > 100;
    }
    EXPECT_GT(lit, 100) << "texels of the box's top under the light above it";
}

}  // namespace

// What an import cannot carry into the level is named in one warning line each, never dropped
// without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "imported_level.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

std::string AllWarnings(const ImportRun& run) {
    std::string lines;
    for (const std::string& warning : run.warnings) lines += warning + "\n";
    return lines;
}

class ImportWarningsTest : public ::testing::Test {
protected:
    ScopedTestDir dir;
};

TEST_F(ImportWarningsTest, AMissingMaterialLibraryIsNamedAndTheSceneStillImports) {
    WriteFileBytes("box.obj", BoxObj("gone.mtl"));
    const ImportRun run = RunImport("box.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    const std::string warnings = AllWarnings(run);
    EXPECT_NE(warnings.find("cannot open gone.mtl: No such file or directory; the source is "
                            "read without it"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(warnings.find("box.mtl"), std::string::npos)
        << "the library the reader looks for in its place is none the source names";
    EXPECT_EQ(CheckLevelFolder("out", "box").faces, 12u);
}

TEST_F(ImportWarningsTest, APresentMaterialLibraryGivesNoSuchWarning) {
    WriteFileBytes("box.obj", BoxObj("box.mtl"));
    WriteFileBytes("box.mtl", PaintMtl("1 0 0"));
    const ImportRun run = RunImport("box.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(AllWarnings(run).find("read without it"), std::string::npos) << AllWarnings(run);
}

// Pictures in formats the decoder does not read are named by format, and their material keeps
// its colour.
TEST_F(ImportWarningsTest, ATextureOfAFormatThatCannotBeDecodedIsNamedWithItsFormat) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* format;
    };
    const Case cases[] = {
        {"bricks.dds", std::string("DDS \x7c\0\0\0", 8) + std::string(120, '\0'), "DDS"},
        {"bricks.ktx2", std::string("\xABKTX 20\xBB\r\n\x1A\n", 12) + std::string(64, '\0'),
         "KTX2"},
        {"bricks.webp", std::string("RIFF\x20\0\0\0WEBPVP8 ", 16) + std::string(32, '\0'),
         "WebP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path src = fs::path("src") / c.format;
        fs::create_directories(src);
        WriteFileBytes(src / "box.obj", BoxObj("box.mtl"));
        WriteFileBytes(src / "box.mtl", PaintMtl("1 0 0", c.file));
        WriteFileBytes(src / c.file, c.bytes);
        const fs::path out = fs::path("out") / c.format;
        fs::create_directories(out.parent_path());
        const ImportRun run = RunImport(src / "box.obj", out);
        ASSERT_TRUE(run.ok) << run.error;
        const std::string expected = "cannot use the texture " + std::string(c.file) +
                                     " of material 'paint' (" + c.format +
                                     " is a picture format the import cannot decode); using "
                                     "its base colour";
        EXPECT_NE(AllWarnings(run).find(expected), std::string::npos) << AllWarnings(run);
        CheckLevelFolder(out, "box");
    }
}

}  // namespace

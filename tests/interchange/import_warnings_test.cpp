// What an import cannot carry into the level is named in one warning line each, never dropped
// without a word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "imported_level.h"
#include "interchange/layout_advice.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

std::string AllWarnings(const ImportRun& run) {
    std::string lines;
    for (const std::string& warning : run.warnings) lines += warning + "\n";
    return lines;
}

// The tests use relative paths, and the directory member lives from before a test's body until
// after it, so sources and levels do not carry over between tests.
class ImportWarningsTest : public ::testing::Test {
protected:
    ScopedTestDir dir;
};

TEST_F(ImportWarningsTest, AMissingMaterialLibraryIsNamedAndTheSceneStillImports) {
    // The OBJ names gone.mtl, which is deliberately not written.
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
    // The missing library costs the materials but no geometry: six sides of two triangles each
    // make 12 faces.
    EXPECT_EQ(CheckLevelFolder("out", "box").faces, 12u);
}

TEST_F(ImportWarningsTest, APresentMaterialLibraryGivesNoSuchWarning) {
    WriteFileBytes("box.obj", BoxObj("box.mtl"));
    WriteFileBytes("box.mtl", PaintMtl("1 0 0"));
    const ImportRun run = RunImport("box.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    // The text is a part of the warning expected in the test above. If that wording changes, this
    // search has to change with it, or it will pass without checking anything.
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
    // The lengths are passed because the headers contain zero bytes: built from the bare literal,
    // the DDS string would end after five bytes instead of eight. Behind each header come zeros
    // alone, so it is the header that the format must be told from.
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
        // Just the parent is created; the import makes the last folder itself.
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

// Unit boxes three units apart, `side` x `side` of them: six charts each.
std::string ScatteredBoxesObj(int side) {
    std::string obj;
    int box = 0;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column, ++box) {
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of `corner` are its x, y and z offsets. Corner 5, binary 101, of
                // the box in column 2 and row 1 lies at x = 6 + 1 = 7, y = 0, z = 3 + 1 = 4.
                obj += "v " + std::to_string(3 * column + (corner & 1)) + " " +
                       std::to_string((corner >> 1) & 1) + " " +
                       std::to_string(3 * row + (corner >> 2)) + "\n";
            }
            // OBJ counts vertices from 1 through the whole file, and each box adds eight, so box 2
            // begins at vertex 17. This is why `box` runs on across the rows.
            const int first = 8 * box + 1;
            // Quads with corners numbered by their x, y, z bits, fronts outwards.
            const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                     {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
            for (const auto& quad : quads) {
                obj += "f " + std::to_string(first + quad[0]) + " " +
                       std::to_string(first + quad[1]) + " " +
                       std::to_string(first + quad[2]) + " " +
                       std::to_string(first + quad[3]) + "\n";
            }
        }
    }
    return obj;
}

// RunImport takes its adjustment as a plain function pointer, to which a lambda with captures does
// not convert. The suggested size therefore reaches the second import through this global, which
// must be set before that import starts.
double gTexelSize = 0;

// Many small charts on one small page: the layout is too coarse, and at the texel size the
// warning suggests it no longer is, with charts near the texels it promises.
TEST_F(ImportWarningsTest, ATooCoarseLayoutSuggestsATexelSizeThatIsNot) {
    WriteFileBytes("boxes.obj", ScatteredBoxesObj(15));
    const ImportRun coarse = RunImport("boxes.obj", "coarse", [](interchange::ImportOptions& o) {
        o.unwrap.pageSize = 64;
    });
    ASSERT_TRUE(coarse.ok) << coarse.error;
    const std::string warnings = AllWarnings(coarse);
    // 15 x 15 boxes with six charts each make the 1350 charts.
    const std::string start = "the lightmap layout is too coarse for the model: 1350 charts cover ";
    const size_t at = warnings.find(start);
    ASSERT_NE(at, std::string::npos) << warnings;
    const size_t suggestion = warnings.find("--texel-size ", at);
    ASSERT_NE(suggestion, std::string::npos) << warnings;
    // The 13 skips the characters of the option's name and the space after it. strtod then stops
    // by itself at the first character that is not part of the number.
    gTexelSize = std::strtod(warnings.c_str() + suggestion + 13, nullptr);
    EXPECT_GT(gTexelSize, 0);
    // A finer layout needs smaller texels than the ones the coarse import settled on.
    EXPECT_LT(gTexelSize, coarse.summary.texelSize);

    const ImportRun fine = RunImport("boxes.obj", "fine", [](interchange::ImportOptions& o) {
        o.unwrap.pageSize = 64;
        // The page size stays at 64, and the fixed density makes the packer keep to the suggested
        // texel size.
        o.unwrap.mode = unwrap::PackMode::FixedDensity;
        o.unwrap.texelSize = gTexelSize;
    });
    ASSERT_TRUE(fine.ok) << fine.error;
    EXPECT_EQ(AllWarnings(fine).find("too coarse"), std::string::npos) << AllWarnings(fine);
    const double perChart =
        double(fine.summary.layout.total.coveredTexels) / fine.summary.charts;
    // The suggestion is an estimate, so the average number of covered texels per chart may lie
    // from three quarters of the promised number up to one and a half times it.
    EXPECT_GT(perChart, 0.75 * interchange::kSuggestedTexelsPerChart);
    EXPECT_LT(perChart, 1.5 * interchange::kSuggestedTexelsPerChart);
    CheckLevelFolder("fine", "boxes");
}

}  // namespace

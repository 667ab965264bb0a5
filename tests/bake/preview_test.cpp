// The bake's preview: one frame of the built level, drawn as the editor shows it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "level/bmp.h"
#include "level/image_writer.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// A wall at z = 30 facing the start camera, lit by a static light in front of it; reaching
// `halfSide` from its centre each way, 80 fills the whole picture.
void WriteWallLevel(float halfSide = 20) {
    LevelBuilder builder;
    // Textures are numbered in the order they are added: wall_lm.bmp is 1, the lightmap number the
    // quad is given, and the sizes {8, 16} follow the same order.
    builder.AddTexture("wall.bmp");
    builder.AddTexture("wall_lm.bmp");
    builder.AddObject(LightmapQuad(-halfSide, -halfSide, halfSide, halfSide, 30, 1, true));
    const float at[3] = {0, 0, 20};
    const uint8_t white[3] = {255, 255, 255}, ambient[3] = {30, 30, 30};
    // The path is relative, so each test creates its ScopedTestDir before calling this.
    WriteLevelFiles("data", "demo", builder, {8, 16},
                    {LightRecord(at, white, 100, FalloffLinear, 1, 0)}, ambient);
}

// Runs the bake through the shell and returns its exit code, or -1 if there was no normal exit.
// Each run overwrites out.txt and err.txt, so a test must read them before the next call.
int Bake(const std::string& arguments) {
    // The macro is a string literal joined at compile time. The quotes keep a path with spaces
    // whole, while the arguments stay unquoted for the shell to split.
    const std::string command = "'" LUMAREN_BAKE_PATH "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    // system() returns a wait status, not the exit code, so the code has to be unpacked before a
    // test can compare it with 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Black(ImagePixels& image, uint32_t x, uint32_t y) {
    const uint8_t* p = PixelAt(image, x, y);
    return p[0] == 0 && p[1] == 0 && p[2] == 0;
}

TEST(BakePreview, DrawsTheBuiltLevelFromTheChosenCamera) {
    ScopedTestDir dir;
    WriteWallLevel();
    ASSERT_EQ(Bake("--preview start.bmp"), 0) << ReadFileBytes("err.txt");
    ImagePixels image;
    ASSERT_TRUE(ReadBmp("start.bmp", image));
    EXPECT_EQ(image.width, 800u);
    EXPECT_EQ(image.height, 600u);
    EXPECT_FALSE(Black(image, 500, 200)) << "the lit wall ahead";
    EXPECT_TRUE(Black(image, 790, 10)) << "beside the wall";
    const uint8_t* lit = PixelAt(image, 500, 200);
    // Pixels are stored blue, green, red, so this compares blue with red.
    EXPECT_EQ(lit[0], lit[2]) << "a white light on a grey wall stays grey";

    // The camera is a position followed by two angles; 180 turns it round on the spot, leaving the
    // wall behind it.
    ASSERT_EQ(Bake("--build static --preview back.bmp --camera 0,0,0,180,0"), 0);
    ImagePixels back;
    ASSERT_TRUE(ReadBmp("back.bmp", back));
    EXPECT_TRUE(Black(back, 500, 200)) << "turned away from the wall";

    // The level named after the camera is the level, not a sixth number.
    ASSERT_EQ(Bake("--build static --preview named.bmp --camera 0,0,0,180,0 data/demo.kq"), 0)
        << ReadFileBytes("err.txt");
    // Equal bytes show both that the level's name was accepted and that the camera before it still
    // took effect.
    EXPECT_EQ(ReadFileBytes("named.bmp"), ReadFileBytes("back.bmp"));
}

TEST(BakePreview, ALevelWithoutALogoShowsNoBoxWhereTheLogoWouldBe) {
    ScopedTestDir dir;
    // The wall must fill the picture here: with the default 20 the corner would be black anyway,
    // and an empty box could not be told from the background.
    WriteWallLevel(80);
    ASSERT_EQ(Bake("--build static --preview nologo.bmp"), 0) << ReadFileBytes("err.txt");
    EXPECT_NE(ReadFileBytes("log.txt").find("Failed opening klogo.bm"), std::string::npos);
    ImagePixels image;
    ASSERT_TRUE(ReadBmp("nologo.bmp", image));
    // The logo's place: 5 to 85 across, its lower edge 5 pixels above the bottom.
    for (const auto& [x, y] : {std::pair{5u, 493u}, {45u, 545u}, {84u, 594u}}) {
        // An 80 x 102 logo covers x 5 to 84 and y 493 to 594, since 600 - 5 - 102 = 493. The
        // points are its first pixel, one near its middle and its last.
        EXPECT_FALSE(Black(image, x, y)) << x << ", " << y << ": the wall, not an empty box";
    }

    ImagePixels red = MakeImage(80, 102);
    for (uint32_t y = 0; y < 102; ++y) {
        for (uint32_t x = 0; x < 80; ++x) PixelAt(red, x, y)[2] = 255;
    }
    ASSERT_TRUE(WriteRawImage("data/klogo.bm", red));
    ASSERT_EQ(Bake("--build static --preview logo.bmp"), 0) << ReadFileBytes("err.txt");
    ImagePixels withLogo;
    ASSERT_TRUE(ReadBmp("logo.bmp", withLogo));
    const uint8_t* logo = PixelAt(withLogo, 45, 545);
    // The 255 written above is drawn as 248, so the test expects that value rather than the logo
    // file's own.
    EXPECT_EQ(logo[2], 248) << "the level's own logo is drawn";
    EXPECT_EQ(logo[1], 0);
    EXPECT_EQ(logo[0], 0);
}

TEST(BakePreview, WritesAPngForAPngNameWithTheSamePixels) {
    ScopedTestDir dir;
    WriteWallLevel();
    ASSERT_EQ(Bake("--build static --preview frame.bmp"), 0) << ReadFileBytes("err.txt");
    for (const char* name : {"frame.png", "FRAME.PNG"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Bake(std::string("--build static --preview ") + name), 0)
            << ReadFileBytes("err.txt");
        const std::string png = ReadFileBytes(name);
        // The checks below read the first 24 bytes: signature 8, chunk length 4, chunk type 4,
        // width 4 and height 4. substr would throw if it started past the end.
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        EXPECT_EQ(png.substr(12, 4), "IHDR");
        // PNG stores sizes high byte first: 0x0320 is 800 and 0x0258 is 600. The explicit length 8
        // is needed because the string would otherwise end at its first zero byte.
        EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x03\x20\0\0\x02\x58", 8)) << "800 x 600";
    }
    // The same picture as the BMP, decoded by another program.
    ASSERT_EQ(std::system("convert frame.png -type truecolor BMP3:decoded.bmp"), 0);
    ImagePixels bmp, decoded;
    ASSERT_TRUE(ReadBmp("frame.bmp", bmp));
    ASSERT_TRUE(ReadBmp("decoded.bmp", decoded));
    ASSERT_EQ(decoded.width, bmp.width);
    ASSERT_EQ(decoded.height, bmp.height);
    // A row takes 800 x 3 = 2400 bytes, already a multiple of four, so BMP needs no padding that
    // could differ between the two writers.
    EXPECT_EQ(memcmp(decoded.pixels.get(), bmp.pixels.get(), size_t{bmp.stride} * bmp.height), 0);
}

TEST(BakePreview, RefusesANameOfAnotherFormatBeforeAnythingIsWritten) {
    ScopedTestDir dir;
    WriteWallLevel();
    // Kept from before the runs: without --build a bake would rewrite this lightmap, so unchanged
    // bytes show that none took place.
    const std::string lightmap = ReadFileBytes("data/wall_lm.bmp");
    // Another ending, no ending, and a .png that is not at the end.
    for (const char* name : {"shot.jpg", "shot", "shot.png.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Bake(std::string("--preview ") + name), 1);
        EXPECT_EQ(ReadFileBytes("err.txt"), std::string("lumaren-bake: cannot write the preview ") +
                                                name + ": its name must end in .png or .bmp\n");
        EXPECT_EQ(ReadFileBytes("out.txt"), "");
        EXPECT_FALSE(fs::exists(name));
        EXPECT_FALSE(fs::exists("log.txt")) << "refused before the bake";
        EXPECT_EQ(ReadFileBytes("data/wall_lm.bmp"), lightmap);
    }
}

TEST(BakePreview, LooksFromTheLevelsStartViewUnlessACameraIsGiven) {
    ScopedTestDir dir;
    WriteWallLevel();
    WriteFileBytes("data/demo.view", "position=0 0 0\nyaw=180\npitch=0\n");
    ASSERT_EQ(Bake("--build static --preview view.bmp"), 0) << ReadFileBytes("err.txt");
    ImagePixels view;
    ASSERT_TRUE(ReadBmp("view.bmp", view));
    EXPECT_TRUE(Black(view, 500, 200)) << "the start view turns away from the wall";

    // The start view file is still in place and still turns away, so a visible wall can only come
    // from --camera.
    ASSERT_EQ(Bake("--build static --preview given.bmp --camera 0,0,0,0,0"), 0);
    ImagePixels given;
    ASSERT_TRUE(ReadBmp("given.bmp", given));
    EXPECT_FALSE(Black(given, 500, 200)) << "the camera given wins";

    // A bad value does not fail the bake: it exits with 0, logs the line at fault and uses the
    // origin, from where the wall is visible again.
    WriteFileBytes("data/demo.view", "position=0 0 0\nyaw=north\npitch=0\n");
    ASSERT_EQ(Bake("--build static --preview refused.bmp"), 0) << ReadFileBytes("err.txt");
    ImagePixels refused;
    ASSERT_TRUE(ReadBmp("refused.bmp", refused));
    EXPECT_FALSE(Black(refused, 500, 200)) << "from the origin";
    EXPECT_NE(ReadFileBytes("log.txt").find("demo.view: line 2: yaw must be a number from -360 to "
                                            "360; the camera starts at the origin instead\n"),
              std::string::npos);
}

TEST(BakePreview, ALevelWithAStartViewIsDrawnWholeFromItHoweverFar) {
    ScopedTestDir dir;
    // 3030 ahead of the camera: beyond the far plane of 2000 the editor starts with.
    WriteWallLevel(2000);
    // At 3030 away a half side of 2000 looks about as large as 20 does at 30 (0.66 against 0.67),
    // so distance, not size, decides whether the wall is seen.
    ASSERT_EQ(Bake("--build static --preview plain.bmp --camera 0,0,-3000,0,0"), 0)
        << ReadFileBytes("err.txt");
    ImagePixels plain;
    ASSERT_TRUE(ReadBmp("plain.bmp", plain));
    EXPECT_TRUE(Black(plain, 400, 300)) << "without a start view the far plane stays at 2000";

    // The same position and angles as the --camera above, so the start view file is the one
    // difference between the two pictures.
    WriteFileBytes("data/demo.view", "position=0 0 -3000\nyaw=0\npitch=0\n");
    ASSERT_EQ(Bake("--build static --preview far.bmp"), 0) << ReadFileBytes("err.txt");
    ImagePixels far;
    ASSERT_TRUE(ReadBmp("far.bmp", far));
    EXPECT_FALSE(Black(far, 400, 300)) << "the far plane reaches the level from its start view";
}

TEST(BakePreview, RefusesACameraOfOtherThanFiveNumbers) {
    ScopedTestDir dir;
    WriteWallLevel();
    EXPECT_NE(Bake("--preview p.bmp --camera 1,2"), 0);
    EXPECT_FALSE(fs::exists("p.bmp"));
}

}  // namespace

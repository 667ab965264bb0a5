// The bake's preview: one frame of the built level, drawn as the editor shows it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "level/bmp.h"
#include "level/image_writer.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// A wall at z = 30 facing the start camera, lit by a static light in front of it.
void WriteWallLevel() {
    // The lightmap is added second, so the quad refers to it as 1 and its size is the second one,
    // 16. The light at z = 20 sits between the camera and the wall.
    LevelBuilder builder;
    builder.AddTexture("wall.bmp");
    builder.AddTexture("wall_lm.bmp");
    builder.AddObject(LightmapQuad(-20, -20, 20, 20, 30, 1, true));
    const float at[3] = {0, 0, 20};
    const uint8_t white[3] = {255, 255, 255}, ambient[3] = {30, 30, 30};
    WriteLevelFiles("data", "demo", builder, {8, 16},
                    {LightRecord(at, white, 100, FalloffLinear, 1, 0)}, ambient);
}

// Runs in the current directory, where the pictures and err.txt land. Gives -1 when the process
// did not exit by itself.
int Bake(const std::string& arguments) {
    const std::string command = "'" LUMAREN_BAKE_PATH "' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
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
    // The first pixel lies on the wall and the second in a corner beyond its edge, so a blank
    // frame and a frame filled with one colour both fail.
    EXPECT_FALSE(Black(image, 500, 200)) << "the lit wall ahead";
    EXPECT_TRUE(Black(image, 790, 10)) << "beside the wall";
    const uint8_t* lit = PixelAt(image, 500, 200);
    EXPECT_EQ(lit[0], lit[2]) << "a white light on a grey wall stays grey";

    // With 180 as the fourth camera number the view faces away, so the very pixel that was lit
    // before must be black.
    ASSERT_EQ(Bake("--build static --preview back.bmp --camera 0,0,0,180,0"), 0);
    ImagePixels back;
    ASSERT_TRUE(ReadBmp("back.bmp", back));
    EXPECT_TRUE(Black(back, 500, 200)) << "turned away from the wall";
}

TEST(BakePreview, RefusesACameraOfOtherThanFiveNumbers) {
    ScopedTestDir dir;
    WriteWallLevel();
    // Two numbers are given instead of five. The option has to be refused before a picture is
    // written.
    EXPECT_NE(Bake("--preview p.bmp --camera 1,2"), 0);
    EXPECT_FALSE(fs::exists("p.bmp"));
}

}  // namespace

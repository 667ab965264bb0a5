// The whole editor, on the scripted window system, opens an imported Quake 3 map, shows it
// from its first view and bakes it lit.
#include <gtest/gtest.h>

#include <filesystem>

#include "imported_level.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "quake3_map_fixture.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// Texels of the BMP whose red is above the level's ambient light.
int LitTexels(const fs::path& path) {
    ImagePixels image{};
    if (ReadBmp(path.c_str(), image) != 1) return -1;
    int lit = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) lit += PixelAt(image, x, y)[2] > 64;
    }
    return lit;
}

// What a screenshot shows: the share of pixels that are not black, their mean red.
struct Shown {
    double covered = 0, red = 0;
};
Shown Screenshot(const fs::path& path) {
    Shown shown;
    ImagePixels image{};
    if (ReadBmp(path.c_str(), image) != 1) return shown;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* bgr = PixelAt(image, x, y);
            shown.covered += (bgr[0] | bgr[1] | bgr[2]) != 0;
            shown.red += bgr[2];
        }
    }
    const double pixels = static_cast<double>(image.width) * image.height;
    shown.covered /= pixels;
    shown.red /= pixels;
    return shown;
}

TEST(Quake3MapInTheEditor, ShowsTheRoomFromTheFirstViewAndBakesItLit) {
    ScopedTestDir dir;
    fs::create_directory("game");
    fs::create_directory("levels");
    ASSERT_TRUE(quake3_fixture::WritePackage(
        "game/room.pk3", {{"maps/room.bsp", quake3_fixture::RoomMap()}}));
    const ImportRun run = RunImport("game/room.pk3", "levels/room");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(LitTexels("levels/room/lightmap00.bmp"), 0) << "black before the bake";

    UseFakeScreens();
    FakeWindowSystem system;
    PressSpaceToStart(system);
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('D'); });  // a screenshot, SCR1.bmp
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('K'); });  // Build Static
    system.ThenIdle(1);
    system.Then([](FakeWindowSystem& s) { s.Press('D'); });  // SCR2.bmp
    system.ThenIdle(1);
    EXPECT_EQ(RunEditor(system, "levels/room/room.kq"), 0);
    EXPECT_GT(LitTexels("levels/room/lightmap00.bmp"), 100) << ReadLog();
    // The first view looks at the room's far wall from inside: black under the black
    // lightmaps of the import but for the light's marker, filling the picture once baked.
    const Shown before = Screenshot("SCR1.bmp"), after = Screenshot("SCR2.bmp");
    EXPECT_LT(before.covered, 0.01);
    EXPECT_GT(after.covered, 0.9);
    EXPECT_GT(after.red, 50);
}

}  // namespace

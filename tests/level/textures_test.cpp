/*
 * These tests write small pictures to a scoped folder, load them as a level's textures or straight
 * into a surface, and check pixels, formats and the exact log. The load works through the textures
 * in order, each with its optional alpha companion and mip levels, then the logo; a failed texture
 * ends it, a failed logo does not. The results land in textureSurfaces and logoSurface, which are
 * shared by the whole program, so each test must release them. Surface faults are shared in the
 * same way and are reset with them.
 */
#include "level/textures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "authoring/level_builder.h"
#include "base/level_paths.h"
#include "level/level_file.h"
#include "level/picture_files.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::PixelFormat;
using platform::Surface;
using platform::SurfaceFaults;

// What a load logs for the logo when there is no klogo.bm, which is the normal state of these test
// folders.
constexpr char kNoLogo[] = "Loading klogo.bm\nReading klogo.bm\nFailed opening klogo.bm\n\n";

// Log capture begins in SetUp and ends inside Load. A test that calls Load twice must therefore
// start the log again, and one that never calls Load stops it itself if it wants the text.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    void TearDown() override {
        // Runs after a failed ASSERT as well, so an injected fault or a loaded surface does not
        // carry over into the next test.
        SurfaceFaults::Reset();
        ReleaseTextures();
    }

    // Runs LoadTextures over a level naming `names` and keeps the result and the log.
    void Load(const std::vector<std::string>& names) {
        LevelBuilder builder;
        for (const std::string& name : names) builder.AddTexture(name);
        level = builder.Build();
        result = LoadTextures(level);
        log = StopTestLog();
    }

    ScopedTestDir dir;
    Level level{};
    // Neither 0 (failed) nor 1 (loaded), so a test that forgot to call Load can't pass by chance.
    int result = -1;
    std::string log;
};

TEST_F(TextureTest, RegularTextureIsRgb565WithItsLog) {
    WriteSolidBmp("wall.bmp", 4, 4, {0, 0, 255});
    Load({"wall.bmp"});
    ASSERT_EQ(result, 1);
    ASSERT_EQ(textureSurfaces.size(), 1u);
    const Surface& surface = *textureSurfaces[0];
    EXPECT_EQ(surface.format(), PixelFormat::Rgb565());
    EXPECT_EQ(surface.width(), 4u);
    EXPECT_EQ(surface.NextMipLevel(), nullptr);
    // Red 255 keeps its top five bits, 31, which moved up by 11 gives 0xF800.
    EXPECT_EQ(SurfacePixel(surface, 3, 3), 0xF800u);
    EXPECT_EQ(log, std::string("Creating regular texture from wall.bmp\n1 mip levels\n"
                               "Loading wall.bmp\nReading wall.bmp\n\n") +
                       kNoLogo);
}

TEST_F(TextureTest, Rgb565ConversionAndRowOrder) {
    struct Case {
        Bgr pixel;
        uint32_t expected;
    };
    // Each channel is cut, not rounded: blue and red lose three bits, green two. {7, 3, 7}
    // therefore becomes 0, and {8, 4, 8} is the smallest step in each channel, 0x0821. For {0x21,
    // 0x42, 0x84} the parts are blue 4, green 16 and red 16, which makes 0x8204.
    const Case cases[] = {
        {{255, 255, 255}, 0xFFFF},    {{0, 0, 255}, 0xF800},        {{0, 255, 0}, 0x07E0},
        {{255, 0, 0}, 0x001F},        {{7, 3, 7}, 0x0000},          {{8, 4, 8}, 0x0821},
        {{0x21, 0x42, 0x84}, 0x8204}, {{0x80, 0x80, 0x80}, 0x8410},
    };
    const uint32_t width = std::size(cases);
    // The top row carries the cases; the bottom row, first in the file, is grey.
    ImagePixels image = SolidImage(width, 2, {0x40, 0x40, 0x40});
    for (uint32_t x = 0; x < width; ++x) SetPixel(image, x, 0, cases[x].pixel);
    WriteBmp24("p.bmp", image);

    // One row taller than the picture, with a marker in the extra row to show that filling leaves
    // it alone.
    auto surface = Surface::Create(width, 3, PixelFormat::Rgb565());
    SetSurfacePixel(*surface, 0, 2, 0x1234);
    ASSERT_EQ(FillTexture(*surface, "p.bmp"), 1);
    for (uint32_t x = 0; x < width; ++x) {
        EXPECT_EQ(SurfacePixel(*surface, x, 0), cases[x].expected) << "pixel " << x;
        // Grey 0x40 becomes red 8, green 16 and blue 8, so 0x4208. A picture loaded upside down
        // would put this in row 0.
        EXPECT_EQ(SurfacePixel(*surface, x, 1), 0x4208u) << "pixel " << x;
    }
    EXPECT_EQ(SurfacePixel(*surface, 0, 2), 0x1234u) << "rows below the picture are kept";
}

TEST_F(TextureTest, Argb4444ConversionWithAlphaMean) {
    struct Case {
        Bgr colour;
        Bgr alpha;
        uint32_t expected;
    };
    // Colour channels keep their top four bits, and alpha is the mean of the companion's three
    // channels, cut the same way. In the third case red 0x12, green 0x34 and blue 0x56 give 1, 3
    // and 5; alpha is 764 / 3, cut to 254, which gives 15, so the pixel is 0xF135. The fifth
    // case's 47 / 3 must not be rounded up to 16, or its alpha would be 1.
    const Case cases[] = {
        {{255, 255, 255}, {0, 0, 0}, 0x0FFF},
        {{0, 0, 0}, {255, 255, 255}, 0xF000},
        {{0x56, 0x34, 0x12}, {255, 255, 254}, 0xF135},  // mean 254
        {{0, 0, 0}, {10, 20, 30}, 0x1000},              // mean 20
        {{0, 0, 0}, {15, 15, 17}, 0x0000},              // mean 15.67 rounds down
        {{0x0F, 0x10, 0xEF}, {16, 16, 16}, 0x1E10},
    };
    const uint32_t width = std::size(cases);
    ImagePixels colour = MakeImage(width, 1), alpha = MakeImage(width, 1);
    for (uint32_t x = 0; x < width; ++x) {
        SetPixel(colour, x, 0, cases[x].colour);
        SetPixel(alpha, x, 0, cases[x].alpha);
    }
    WriteBmp24("t.bmp", colour);
    WriteBmp24("t_a.bmp", alpha);
    auto surface = Surface::Create(width, 1, PixelFormat::Argb4444());
    ASSERT_EQ(FillAlphaTexture(*surface, "t.bmp", "t_a.bmp"), 1);
    for (uint32_t x = 0; x < width; ++x) {
        EXPECT_EQ(SurfacePixel(*surface, x, 0), cases[x].expected) << "pixel " << x;
    }
}

TEST_F(TextureTest, AlphaCompanionMakesAnArgb4444Texture) {
    WriteSolidBmp("wall.bmp", 4, 4, {0, 0, 255});
    WriteSolidBmp("wall_a.bmp", 4, 4, {255, 255, 255});
    WriteSolidBmp("floor.bmp", 4, 4, {0, 0, 255});
    // The picture with a companion comes first, so a format that stuck from one texture to the
    // next would show in the second, which has none.
    Load({"wall.bmp", "floor.bmp"});
    ASSERT_EQ(result, 1);
    EXPECT_EQ(textureSurfaces[0]->format(), PixelFormat::Argb4444());
    EXPECT_EQ(SurfacePixel(*textureSurfaces[0], 0, 0), 0xFF00u);
    EXPECT_EQ(textureSurfaces[1]->format(), PixelFormat::Rgb565());
    // Cuts the log where the second texture starts, leaving the lines of the alpha texture alone.
    EXPECT_EQ(log.substr(0, log.find("Creating regular")),
              "Creating alpha channel texture from wall.bmp, wall_a.bmp\n1 mip levels\n"
              "Loading alpha tx wall.bmp, wall_a.bmp\nReading wall.bmp\nReading wall_a.bmp\n\n");
}

TEST_F(TextureTest, AlphaCompanionOfDifferentSizeFails) {
    WriteSolidBmp("wall.bmp", 8, 8, {0, 0, 0});
    WriteSolidBmp("wall_a.bmp", 4, 4, {0, 0, 0});
    Load({"wall.bmp"});
    EXPECT_EQ(result, 0);
    // The slot exists but stays null, so code that walks the slots after a failed load must expect
    // null entries.
    EXPECT_EQ(textureSurfaces[0], nullptr);
    EXPECT_NE(log.find("Size of tx (8 x 8) and alpha channel (4 x 4) must be same\n"),
              std::string::npos);
}

TEST_F(TextureTest, MipLevelsAreCountedUpToTheFirstGap) {
    fs::create_directory("Mips");
    WriteSolidBmp("wall.bmp", 8, 8, {0, 0, 255});
    WriteSolidBmp("Mips/01wall.bmp", 4, 4, {0, 255, 0});
    WriteSolidBmp("Mips/02wall.bmp", 2, 2, {255, 0, 0});
    // There is no level 03, so this file must be ignored: the count stops at three, the picture
    // itself included.
    WriteSolidBmp("Mips/04wall.bmp", 1, 1, {255, 255, 255});
    Load({"wall.bmp"});
    ASSERT_EQ(result, 1);
    EXPECT_NE(log.find("3 mip levels\n"), std::string::npos);
    EXPECT_NE(log.find("Loading 01wall.bmp\nReading 01wall.bmp\n\n"), std::string::npos);
    const uint32_t sizes[] = {8, 4, 2};
    // Each level has its own colour (red, green, blue), so a file loaded into the wrong level is
    // noticed even if the sizes are right.
    const uint32_t pixels[] = {0xF800, 0x07E0, 0x001F};
    platform::SurfaceRef level = textureSurfaces[0];
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(level, nullptr) << "level " << i;
        EXPECT_EQ(level->width(), sizes[i]);
        EXPECT_EQ(SurfacePixel(*level, sizes[i] - 1, sizes[i] - 1), pixels[i]) << "level " << i;
        level = level->NextMipLevel();
    }
    EXPECT_EQ(level, nullptr);
    // The log names mip files without their folder, and the load must leave the working directory
    // as it found it, or later relative names would fail.
    EXPECT_EQ(fs::current_path(), dir.path());
}

TEST_F(TextureTest, AlphaMipLevelNeedsBothFiles) {
    fs::create_directory("Mips");
    WriteSolidBmp("wall.bmp", 4, 4, {0, 0, 0});
    WriteSolidBmp("wall_a.bmp", 4, 4, {0, 0, 0});
    // This level has a colour file but no 01wall_a.bmp, so it doesn't count and the texture keeps
    // a single level.
    WriteSolidBmp("Mips/01wall.bmp", 2, 2, {0, 0, 0});
    WriteSolidBmp("door.bmp", 4, 4, {0, 0, 0});
    WriteSolidBmp("door_a.bmp", 4, 4, {0, 0, 0});
    WriteSolidBmp("Mips/01door.bmp", 2, 2, {0, 0, 0});
    WriteSolidBmp("Mips/01door_a.bmp", 2, 2, {255, 255, 255});
    Load({"wall.bmp", "door.bmp"});
    ASSERT_EQ(result, 1);
    EXPECT_EQ(textureSurfaces[0]->NextMipLevel(), nullptr);
    const platform::SurfaceRef doorLevel1 = textureSurfaces[1]->NextMipLevel();
    ASSERT_NE(doorLevel1, nullptr);
    // The base alpha is black and this level's is white, so opaque black proves that the level
    // took its own alpha file.
    EXPECT_EQ(SurfacePixel(*doorLevel1, 1, 1), 0xF000u);
    EXPECT_NE(log.find("from wall.bmp, wall_a.bmp\n1 mip levels\n"), std::string::npos);
    EXPECT_NE(log.find("from door.bmp, door_a.bmp\n2 mip levels\n"), std::string::npos);
}

TEST_F(TextureTest, MipFileLargerThanItsLevelFailsTheLoad) {
    fs::create_directory("Mips");
    WriteSolidBmp("wall.bmp", 64, 64, {0, 0, 0});
    // Level 1 of a 64 x 64 texture is 32 x 32. The level is counted because the file is there; its
    // size is found wrong later, when the surface is filled.
    WriteSolidBmp("Mips/01wall.bmp", 64, 64, {0, 0, 0});
    Load({"wall.bmp"});
    EXPECT_EQ(result, 0);
    EXPECT_NE(log.find("2 mip levels\n"), std::string::npos);
    EXPECT_NE(log.find("Loading 01wall.bmp\nReading 01wall.bmp\n"
                       "Bitmap (64 x 64) too big for surface (32 x 32)\n\n"),
              std::string::npos);
    EXPECT_EQ(logoSurface, nullptr);
    // The working directory has to be restored on the failing path too.
    EXPECT_EQ(fs::current_path(), dir.path());
}

TEST_F(TextureTest, NonSquareTextureKeepsItsSize) {
    WriteSolidBmp("wide.bmp", 128, 64, {0, 0, 0});
    Load({"wide.bmp"});
    ASSERT_EQ(result, 1);
    EXPECT_EQ(textureSurfaces[0]->width(), 128u);
    EXPECT_EQ(textureSurfaces[0]->height(), 64u);
    // An unequal width and height is worth a warning but is not a failure.
    EXPECT_NE(log.find("WARNING! wide.bmp: Not square bmp\n"), std::string::npos);
}

// Level files made on Windows separate folders with '\' and do not care about case.
TEST_F(TextureTest, WindowsStyleNamesFindTheirFiles) {
    fs::create_directory("sky");
    WriteSolidBmp("sky/top.bmp", 4, 4, {0, 0, 255});
    WriteSolidBmp("top_a.bmp", 4, 4, {255, 255, 255});
    WriteSolidBmp("sky/side.bmp", 4, 4, {0, 255, 0});
    WriteSolidBmp("sky/side_a.bmp", 4, 4, {255, 255, 255});  // not in the data folder itself
    // A companion is looked for in the data folder under the bare file name, not beside its
    // picture. So top.bmp finds top_a.bmp, while side.bmp stays Rgb565 although its own folder has
    // a side_a.bmp.
    Load({"sky\\top.bmp", "SKY\\Side.BMP"});
    ASSERT_EQ(result, 1) << log;
    EXPECT_EQ(textureSurfaces[0]->format(), PixelFormat::Argb4444());
    EXPECT_EQ(SurfacePixel(*textureSurfaces[0], 0, 0), 0xFF00u);
    EXPECT_EQ(textureSurfaces[1]->format(), PixelFormat::Rgb565());
    EXPECT_EQ(SurfacePixel(*textureSurfaces[1], 0, 0), 0x07E0u);
    EXPECT_NE(log.find("Creating alpha channel texture from sky\\top.bmp, top_a.bmp\n"),
              std::string::npos);
    // Messages keep the level's spelling; the Reading line shows the path that was really found on
    // disk.
    EXPECT_NE(log.find("Creating regular texture from SKY\\Side.BMP\n1 mip levels\n"
                       "Loading SKY\\Side.BMP\nReading sky/side.bmp\n"),
              std::string::npos);
}

TEST_F(TextureTest, AlphaCompanionNames) {
    // Folders are dropped at either kind of slash, and _a goes before the last dot of the file
    // name, so c.d.bmp gives c.d_a.bmp. The dot in dir.x belongs to the folder and doesn't count.
    // A name without an extension gets .bmp.
    const std::pair<const char*, const char*> cases[] = {
        {"wall.bmp", "wall_a.bmp"},    {"sky\\top.bmp", "top_a.bmp"},
        {"a/b\\c.d.bmp", "c.d_a.bmp"}, {"dir.x\\plain", "plain_a.bmp"},
        {"noext", "noext_a.bmp"},
    };
    for (const auto& [name, companion] : cases) EXPECT_EQ(AlphaCompanionName(name), companion);
}

TEST_F(TextureTest, SurfaceFailuresEndTheLoad) {
    struct Case {
        void (*inject)();
        const char* message;
        // Whether the first slot holds a surface after the failure: not when creation fails, but
        // yes when a surface was made and then could not be locked for filling.
        bool slotKept;
    };
    const Case cases[] = {
        {[] { SurfaceFaults::FailCreations(1); }, "1 mip levels\nFailed creating tex surface\n",
         false},
        {[] { SurfaceFaults::FailLocks(1); },
         "Loading wall.bmp\nReading wall.bmp\nFailed locking surface\n\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The Load of the round before stopped the log, so it is started again here.
        StartTestLog();
        WriteSolidBmp("wall.bmp", 4, 4, {0, 0, 0});
        c.inject();
        Load({"wall.bmp", "wall.bmp"});
        EXPECT_EQ(result, 0);
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_EQ(textureSurfaces[0] != nullptr, c.slotKept);
        // The second texture names the same good file, so its empty slot shows that the load
        // stopped and did not merely skip the first.
        EXPECT_EQ(textureSurfaces[1], nullptr);
        EXPECT_EQ(log.find("klogo"), std::string::npos) << "no logo after a failed texture";
        // Clears the surfaces and any leftover fault, so the next round starts from the same state
        // as this one.
        ReleaseTextures();
        SurfaceFaults::Reset();
    }
}

TEST_F(TextureTest, FailedTextureStopsAtOnceAndReleasesCleanly) {
    WriteSolidBmp("a.bmp", 4, 4, {0, 0, 0});
    WriteSolidBmp("c.bmp", 4, 4, {0, 0, 0});
    Load({"a.bmp", "missing.bmp", "c.bmp"});
    EXPECT_EQ(result, 0);
    // There is a slot for each name even though the load stopped at the second, which keeps slot
    // numbers in step with the level's texture list.
    ASSERT_EQ(textureSurfaces.size(), 3u);
    EXPECT_NE(textureSurfaces[0], nullptr);
    EXPECT_EQ(textureSurfaces[1], nullptr);
    EXPECT_EQ(textureSurfaces[2], nullptr);
    EXPECT_EQ(logoSurface, nullptr);
    EXPECT_NE(log.find("Failed opening missing.bmp\n"), std::string::npos);
    // The third name is not even tried, so it never shows up in the log.
    EXPECT_EQ(log.find("c.bmp"), std::string::npos);
    ReleaseTextures();
    EXPECT_TRUE(textureSurfaces.empty());
}

TEST_F(TextureTest, LogoComesFromTheRawImage) {
    ImagePixels logo = SolidImage(kLogoWidth, kLogoHeight, {0, 0, 255});
    // One blue corner on a red logo shows which way up and which way round the image is loaded.
    SetPixel(logo, 0, 0, {255, 0, 0});
    WriteRawImage("klogo.bm", logo);
    // With no textures to load the result is still 1 and the logo is still read.
    Load({});
    ASSERT_EQ(result, 1);
    ASSERT_NE(logoSurface, nullptr);
    EXPECT_EQ(logoSurface->width(), kLogoWidth);
    EXPECT_EQ(logoSurface->height(), kLogoHeight);
    EXPECT_EQ(logoSurface->format(), PixelFormat::Rgb565());
    EXPECT_EQ(SurfacePixel(*logoSurface, 0, 0), 0x001Fu);
    EXPECT_EQ(SurfacePixel(*logoSurface, 79, 101), 0xF800u);
    EXPECT_EQ(log, "Loading klogo.bm\nReading klogo.bm\n\n");
}

TEST_F(TextureTest, MissingLogoDoesNotFailTheLoad) {
    Load({});
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log, kNoLogo);
    EXPECT_EQ(logoSurface, nullptr) << "no logo to draw rather than an empty box";
}

TEST_F(TextureTest, ALogoFileThatCannotBeLoadedGivesNoLogo) {
    // A single column too wide is enough to refuse the logo. The load as a whole succeeds, and the
    // surface that could not be filled is not kept.
    WriteRawImage("klogo.bm", SolidImage(kLogoWidth + 1, kLogoHeight, {0, 0, 255}));
    Load({});
    EXPECT_EQ(result, 1);
    EXPECT_NE(log.find("too big for surface"), std::string::npos) << log;
    EXPECT_EQ(logoSurface, nullptr);
}

TEST_F(TextureTest, RawImageFillsOnlyTheTopLeft) {
    ImagePixels image = SolidImage(90, 40, {0, 0, 255});
    SetPixel(image, 0, 0, {255, 0, 0});
    WriteRawImage("loading.bm", image);
    auto surface = Surface::Create(97, 42, PixelFormat::Rgb565());
    for (uint32_t y = 0; y < 42; ++y) {
        // Fills the surface with a value the picture doesn't contain, so an untouched pixel can be
        // told from a written one.
        for (uint32_t x = 0; x < 97; ++x) SetSurfacePixel(*surface, x, y, 0xABCD);
    }
    ASSERT_EQ(LoadRawImage(*surface, "loading.bm"), 1);
    EXPECT_EQ(SurfacePixel(*surface, 0, 0), 0x001Fu);
    // (89, 39) is the picture's last pixel; the next three checks lie just right of it, just below
    // it and in the surface's far corner.
    EXPECT_EQ(SurfacePixel(*surface, 89, 39), 0xF800u);
    EXPECT_EQ(SurfacePixel(*surface, 90, 0), 0xABCDu);
    EXPECT_EQ(SurfacePixel(*surface, 0, 40), 0xABCDu);
    EXPECT_EQ(SurfacePixel(*surface, 96, 41), 0xABCDu);
}

TEST_F(TextureTest, RawImageIntoA32BitSurfaceKeepsFullBytes) {
    WriteRawImage("start.bm", SolidImage(2, 2, {0x56, 0x34, 0x12}));
    auto surface = Surface::Create(2, 2, PixelFormat::Xrgb8888());
    ASSERT_EQ(LoadRawImage(*surface, "start.bm"), 1);
    // Red 0x12, green 0x34 and blue 0x56 arrive whole with a zero top byte; a detour through a
    // 16-bit format would have lost their low bits.
    EXPECT_EQ(SurfacePixel(*surface, 1, 1), 0x00123456u);
}

TEST_F(TextureTest, RawImageLargerThanTheSurfaceFails) {
    WriteRawImage("big.bm", SolidImage(100, 50, {0, 0, 0}));
    auto surface = Surface::Create(97, 42, PixelFormat::Rgb565());
    // The image is too large both ways, and it is refused, not cropped to fit.
    EXPECT_EQ(LoadRawImage(*surface, "big.bm"), 0);
    EXPECT_EQ(
        StopTestLog(),
        "Loading big.bm\nReading big.bm\nBitmap (100 x 50) too big for surface (97 x 42)\n\n");
}

}  // namespace

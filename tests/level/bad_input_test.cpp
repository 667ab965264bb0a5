// Damaged and hostile files met by a whole level load, and lights that are not numbers met by a
// whole build: each case with the line it logs and how the run goes on.
//
// Pinned elsewhere and not repeated here: every truncation of a level file and counts of 2^31
// and more (level_file_test: EveryTruncationFailsCleanly, HugeCountsFailBeforeAllocating), face,
// texture and lightmap indices past their tables (BrokenIndicesOfUsedObjectsFailTheLoad), object
// names without a NUL (FiftyCharacterNamesStayFiftyCharacters), BMP and raw headers with 4 GiB,
// negative, 8-bit or cut-short contents (bmp_test), light files cut at every boundary or with
// absurd counts (light_file_test: ShortOrMiscountedFileAddsEveryCompleteRecord), lightmap
// surfaces that are not square (layout_test) or no longer fit their grid (static_lightmap_test).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/textures.h"
#include "lights/light_list.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Byte offsets in the level file of BadInputTest: two texture names, one kind-1 quad.
constexpr size_t kGroupCounts = 4 + 2 * 50;
constexpr size_t kVertexCount = kGroupCounts + 5 * 4 + 4 + 50;
constexpr size_t kVertices = kVertexCount + 4;
constexpr size_t kFaceCount = kVertices + 4 * 20;
constexpr size_t kLightmapUVs = kFaceCount + 4 + 2 * 6 + 64 + 24 + 3 * 4;

const uint8_t kAmbient[3] = {20, 30, 40};

std::string U32(uint32_t value) {
    return std::string(reinterpret_cast<const char*>(&value), 4);
}

void Patch(const char* path, size_t offset, const void* bytes, size_t count) {
    std::string file = ReadFileBytes(path);
    ASSERT_LE(offset + count, file.size());
    file.replace(offset, count, static_cast<const char*>(bytes), count);
    WriteFileBytes(path, file);
}

void PatchU32(size_t offset, uint32_t value) {
    Patch("data/demo.kq", offset, &value, 4);
}

void PatchFloat(size_t offset, float value) {
    Patch("data/demo.kq", offset, &value, 4);
}

// A BMP of the given header values followed by `pixelBytes` bytes.
std::string BmpBytes(uint32_t width, uint32_t height, uint16_t bitCount, size_t pixelBytes) {
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, 4, 4);
    memcpy(header + 18, &width, 4);
    memcpy(header + 22, &height, 4);
    memcpy(header + 28, &bitCount, 2);
    return std::string(reinterpret_cast<char*>(header), sizeof header) +
           std::string(pixelBytes, '\x40');
}

// A floor quad of 8 x 8 units on an 8 x 8 lightmap, a base texture, the logo and one light
// over the middle of the floor.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLevelPaths();
        WriteLevel({LightRecord(kLightPosition, kWhite, 20, FalloffNone, 0, 0)});
        WriteRawImage("data/klogo.bm", MakeImage(kLogoWidth, kLogoHeight));
        StartTestLog();
    }
    void TearDown() override {
        if (LightList) LightsCleanup();
        LevelCleanup();
    }

    static void WriteLevel(const std::vector<LightFileRecord>& lights) {
        LevelBuilder builder;
        builder.AddTexture("wall.bmp");
        builder.AddTexture("lm.bmp");
        ObjectSpec floor = LightmapQuad(0, 0, 8, 8, 0, 1);
        floor.textureIndex = 0;
        builder.AddObject(floor);
        WriteLevelFiles("data", "demo", builder, {4, 8}, lights, kAmbient);
    }

    static constexpr float kLightPosition[3] = {4, 4, 3};
    static constexpr uint8_t kWhite[3] = {200, 200, 200};
    ScopedTestDir dir;
};

TEST_F(BadInputTest, LevelLoadsMeetingDamagedFiles) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        int loads;
        std::string line;  // a line the log must hold
    };
    const std::string noTerminator(50, 'w');
    const Case cases[] = {
        {"object count 2^32 - 1 in the last group", [] { PatchU32(kGroupCounts + 16, ~0u); }, 0,
         "Reading KQ object quad\n\nFailed reading i/p file\n"},
        {"vertex count 2^32 - 1", [] { PatchU32(kVertexCount, ~0u); }, 0,
         "Reading KQ object quad\nFailed reading i/p file\n\n"},
        {"face count 2^32 - 1", [] { PatchU32(kFaceCount, ~0u); }, 0,
         "Reading KQ object quad\nFailed reading i/p file\n\n"},
        {"face count whose bytes wrap to 2 in 32 bits", [] { PatchU32(kFaceCount, 0x2AAAAAABu); },
         0, "Reading KQ object quad\nFailed reading i/p file\n\n"},
        {"texture name without a NUL", [&] { Patch("data/demo.kq", 4, noTerminator.data(), 50); },
         0, "Tx 0: " + noTerminator + "\n"},
        {"lightmap texture not square",
         [] { WriteFileBytes("data/lm.bmp", BmpBytes(8, 4, 24, 96)); }, 0,
         "Lightmap texture lm.bmp is 8 x 4; lightmaps must be square\n"},
        {"lightmap texture of zero size",
         [] { WriteFileBytes("data/lm.bmp", BmpBytes(0, 0, 24, 0)); }, 0,
         "Failed creating tex surface\n"},
        // A 54-byte promise of a 512 MiB surface: refused before the surface is made.
        {"lightmap texture with a huge header and no pixels",
         [] { WriteFileBytes("data/lm.bmp", BmpBytes(16384, 16384, 24, 64)); }, 0,
         "Creating regular texture from lm.bmp\n1 mip levels\nSize calculations do not match\n"},
        {"lightmap texture of negative height",
         [] { WriteFileBytes("data/lm.bmp", BmpBytes(8, static_cast<uint32_t>(-8), 24, 192)); }, 0,
         "lm.bmp: Top-down bitmap (negative height) not supported\n"},
        {"8-bit texture", [] { WriteFileBytes("data/wall.bmp", BmpBytes(4, 4, 8, 1024 + 16)); }, 0,
         "wall.bmp: Not 24-bit bitmap\n"},
        {"alpha companion with a header and no pixels",
         [] { WriteFileBytes("data/wall_a.bmp", BmpBytes(4, 4, 24, 0)); }, 0,
         "Creating alpha channel texture from wall.bmp, wall_a.bmp\n1 mip levels\n"
         "Size calculations do not match\n"},
        {"logo promising more than the file holds",
         [] { WriteFileBytes("data/klogo.bm", U32(1000) + U32(1000) + "xx"); }, 1,
         "Reading klogo.bm\nFailed reading i/p file\n"},
        {"vertex that is not a number", [] { PatchFloat(kVertices, kNaN); }, 1,
         "Totally 1 lightmaps"},
        {"infinite vertex", [] { PatchFloat(kVertices + 20 + 8, -kInf); }, 1,
         "Totally 1 lightmaps"},
        {"lightmap coordinate that is not a number", [] { PatchFloat(kLightmapUVs, kNaN); }, 1,
         "Totally 1 lightmaps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelCleanup();
        fs::remove_all("data");
        WriteLevel({});
        WriteRawImage("data/klogo.bm", MakeImage(kLogoWidth, kLogoHeight));
        c.damage();
        const fs::path before = fs::current_path();
        StartTestLog();
        EXPECT_EQ(LevelInit(), c.loads);
        const std::string log = StopTestLog();
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        EXPECT_EQ(fs::current_path(), before);
        if (!c.loads) {
            // Nothing was made for a file that fails: no half-filled huge surface either.
            for (const auto& surface : textureSurfaces) {
                EXPECT_TRUE(!surface || surface->width() <= 8);
            }
            continue;
        }
        // A level that loads also builds: every texel gets a colour, nothing hangs.
        ASSERT_EQ(LightsInit(), 1);
        BuildLightmaps(3);
        LightsCleanup();
        ImagePixels written;
        EXPECT_EQ(ReadBmp("data/lm.bmp", written), 1);
        EXPECT_EQ(written.width, 8u);
    }
}

// Lights whose position or range is not a finite number load as stored (the file keeps them)
// and a build with them finishes. A light that is not a number anywhere reaches nothing; an
// infinite range reaches everything but, with falloff, adds nothing (the falloff is not a
// number there); the squared range is used as stored, so a range of minus infinity squared
// reaches as far as plus infinity.
TEST_F(BadInputTest, LightsThatAreNotNumbersBuildAndAddNothingWrong) {
    struct Case {
        const char* what;
        float position[3];
        float range;
        uint32_t falloff;
        bool reaches;    // the light's targets hold the lightmap
        bool addsLight;  // a static build lights some texel above the ambient colour
    };
    const Case cases[] = {
        {"plain light, for comparison", {4, 4, 3}, 20, FalloffNone, true, true},
        {"position not a number", {kNaN, 4, 3}, 20, FalloffNone, false, false},
        {"infinitely high", {4, 4, kInf}, 20, FalloffNone, false, false},
        {"infinitely far below", {4, 4, -kInf}, 20, FalloffNone, false, false},
        {"range not a number", {4, 4, 3}, kNaN, FalloffNone, false, false},
        {"infinite range, linear falloff", {4, 4, 3}, kInf, FalloffLinear, true, false},
        {"infinite range, quadratic falloff", {4, 4, 3}, kInf, FalloffQuadratic, true, false},
        {"infinite range, no falloff", {4, 4, 3}, kInf, FalloffNone, true, true},
        {"range minus infinity", {4, 4, 3}, -kInf, FalloffNone, true, true},
    };
    for (const Case& c : cases) {
        for (uint32_t isDynamic : {0u, 1u}) {
            SCOPED_TRACE(std::string(c.what) + (isDynamic ? ", dynamic" : ", static"));
            if (LightList) LightsCleanup();
            LevelCleanup();
            fs::remove_all("data");
            WriteLevel({LightRecord(c.position, kWhite, c.range, c.falloff, 1, isDynamic)});
            StartTestLog();
            ASSERT_EQ(LevelInit(), 1);
            ASSERT_EQ(LightsInit(), 1);
            ASSERT_EQ(lightCount, 1u);
            BuildLightmaps(3);
            StopTestLog();
            const Light& light = *LightList->next;
            EXPECT_EQ(std::memcmp(light.position, c.position, sizeof c.position), 0);

            ImagePixels written;
            ASSERT_EQ(ReadBmp("data/lm.bmp", written), 1);
            bool anyLit = false;
            for (uint32_t y = 0; y < 8; ++y) {
                for (uint32_t x = 0; x < 8; ++x) {
                    const uint8_t* p = PixelAt(written, x, y);
                    anyLit |= std::memcmp(p, kAmbient, 3) != 0;
                }
            }
            EXPECT_EQ(anyLit, c.addsLight && !isDynamic);
            if (isDynamic) {
                EXPECT_EQ(light.dlmCount, c.reaches ? 1u : 0u);
            } else {
                EXPECT_EQ(light.affectsLightmap[0], c.reaches ? 1u : 0u);
            }
        }
    }
}

}  // namespace

// The files lumaren-mkdemo writes: complete, readable by the editor's readers, and the same
// bytes on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "level/bmp.h"
#include "level/level_file.h"
#include "mkdemo/demo_generator.h"
#include "mkdemo/texture_files.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using mkdemo::DemoPlan;

// Scale 0 plans a level with a single room.
constexpr int kTiny = 0;

// Keys are paths relative to root, so the same file gets the same key under "first" and "second".
// Directories are skipped, so an empty one leaves no trace in the map.
std::map<std::string, std::string> FolderBytes(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), root).string()] = ReadFileBytes(entry.path());
        }
    }
    return files;
}

// Copies the four bytes in the machine's byte order; memcpy keeps this valid at offsets that are
// not aligned for a uint32_t. Nothing is checked here, so the caller must first make sure that at
// + 4 lies within bytes.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

float F32At(const std::string& bytes, size_t at) {
    float value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Generate fills plan while it writes the files, and the tests then compare what they read back
// with that plan. Generate returns void because the ASSERT macros can only be used in functions
// that do.
class GeneratedFilesTest : public ::testing::Test {
protected:
    void Generate(const fs::path& out, int scale) {
        std::string error;
        ASSERT_TRUE(mkdemo::WriteDemo(out, scale, plan, error)) << error;
    }
    ScopedTestDir dir;
    DemoPlan plan;
};

TEST_F(GeneratedFilesTest, SameBytesOnEveryRun) {
    Generate("first", kTiny);
    Generate("second", kTiny);
    const auto first = FolderBytes("first"), second = FolderBytes("second");
    ASSERT_FALSE(first.empty());
    // Equal counts, together with every name of first being found in second, mean that both runs
    // wrote the same set of names, so one loop in one direction is enough.
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        ASSERT_TRUE(second.count(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not the binary
        // contents of both files.
        EXPECT_TRUE(bytes == second.at(name)) << name << " differs between runs";
    }
}

TEST_F(GeneratedFilesTest, LevelReadsBackWithValidIndices) {
    Generate("out", kTiny);
    Level level{};
    ASSERT_EQ(ReadLevelFile(level, "out/data/demo.kq"), 1);
    ASSERT_EQ(level.textureCount, plan.textureNames.size());
    // The generator puts all its objects into group 1; the other groups must be read back empty.
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        EXPECT_EQ(level.objectCounts[k], k == 1 ? plan.level.objects.size() : 0u) << "group " << k;
    }
    // Set once an object has a translation in its matrix. Without it the bounds check below could
    // pass on a level whose matrices move nothing, and would say nothing about placement.
    bool translated = false;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const LevelObject& object = level.objects[1][o];
        const Mesh& mesh = object.meshes[0];
        SCOPED_TRACE(object.name.text);
        EXPECT_EQ(object.kind, 1u);
        // The texture list holds the material textures first and the lightmap textures after them.
        // An index below kMaterialCount is therefore a base texture, and one from kMaterialCount
        // up to textureCount - 1 is a lightmap.
        EXPECT_LT(object.textureIndex, static_cast<uint32_t>(mkdemo::kMaterialCount));
        EXPECT_GE(object.lightmapIndex, static_cast<uint32_t>(mkdemo::kMaterialCount));
        EXPECT_LT(object.lightmapIndex, level.textureCount);
        EXPECT_GT(mesh.faceCount, 0u);
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            for (uint16_t index : mesh.faces[f].indices) ASSERT_LT(index, mesh.vertexCount);
        }
        for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
            const LightmapUV& uv = object.lightmapUVs[v];
            // Strict on both sides: a coordinate of exactly 0 or 1 would lie on the border of the
            // lightmap texture.
            EXPECT_TRUE(uv.u > 0 && uv.u < 1 && uv.v > 0 && uv.v < 1) << uv.u << ", " << uv.v;
            // The stored bounds are world space: they hold every translated vertex.
            const float world[3] = {mesh.vertices[v].x + mesh.matrix[12],
                                    mesh.vertices[v].y + mesh.matrix[13],
                                    mesh.vertices[v].z + mesh.matrix[14]};
            for (int a = 0; a < 3; ++a) {
                // bounds holds the three minimums first and the three maximums after them, so axis
                // a has its limits at a and a + 3.
                EXPECT_GE(world[a], mesh.bounds[a]);
                EXPECT_LE(world[a], mesh.bounds[a + 3]);
            }
        }
        translated = translated || mesh.matrix[12] != 0 || mesh.matrix[14] != 0;
    }
    EXPECT_TRUE(translated) << "no object is placed by its matrix";
    ReleaseLevel(level);
}

TEST_F(GeneratedFilesTest, EveryNamedTextureIsASquarePowerOfTwoBmp) {
    Generate("out", kTiny);
    for (const std::string& name : plan.textureNames) {
        uint32_t width = 0, height = 0;
        ASSERT_EQ(ReadBmpHeader(("out/data/" + name).c_str(), width, height), 1) << name;
        EXPECT_EQ(width, height) << name;
        EXPECT_TRUE(IsPowerOfTwo(width)) << name;
    }
    // Lightmap textures have the packing's size and a neutral grey until the first build.
    for (size_t i = mkdemo::kMaterialCount; i < plan.textureNames.size(); ++i) {
        ImagePixels image{};
        ASSERT_EQ(ReadBmp(("out/data/" + plan.textureNames[i]).c_str(), image), 1);
        EXPECT_EQ(image.width, plan.atlas.size);
        EXPECT_EQ(image.pixels[0], 128);
        // The last byte of the last pixel: the start of the last row plus three bytes for each
        // pixel, which leaves out any padding. With width and height 256 and a stride of 768 that
        // is 196608 - 768 + 768 - 1 = 196607.
        EXPECT_EQ(image.pixels[image.stride * image.height - image.stride + 3 * image.width - 1],
                  128);
    }
}

TEST_F(GeneratedFilesTest, MipLevelsHalveDownToOnePixelAndAlphaCompanionsMatch) {
    Generate("out", kTiny);
    int texturesWithMips = 0, texturesWithAlpha = 0;
    for (uint32_t m = 0; m < mkdemo::kMaterialCount; ++m) {
        const mkdemo::MaterialInfo& info = mkdemo::InfoOf(static_cast<mkdemo::Material>(m));
        const std::string alpha = mkdemo::AlphaCompanionName(info.fileName);
        EXPECT_EQ(fs::exists("out/data/" + alpha), info.alphaChannel) << alpha;
        texturesWithAlpha += info.alphaChannel;
        std::vector<std::string> names{info.fileName};
        if (info.alphaChannel) names.push_back(alpha);
        for (const std::string& name : names) {
            // Level 0 is the texture itself, so the files start at 1 and the size is halved before
            // each check. A size of 256 expects 128 at level 1, 64 at level 2 and so on to 1 at
            // level 8.
            uint32_t expected = info.size, level = 1;
            for (; expected > 1; ++level) {
                expected /= 2;
                char mip[64];
                snprintf(mip, sizeof mip, "out/data/Mips/%02u%s", level, name.c_str());
                // For a material without mip levels it is enough that the first one is absent, so
                // the loop stops there.
                if (!info.mipLevels) {
                    EXPECT_FALSE(fs::exists(mip)) << mip;
                    break;
                }
                uint32_t width = 0, height = 0;
                ASSERT_EQ(ReadBmpHeader(mip, width, height), 1) << mip;
                EXPECT_EQ(width, expected) << mip;
                EXPECT_EQ(height, expected) << mip;
            }
            // Only the pass for the base texture counts, so a material with an alpha companion is
            // not counted twice.
            texturesWithMips += info.mipLevels && name == info.fileName;
        }
    }
    // Most checks above depend on flags in the material table. These minimums keep the test from
    // passing when no material has the flags set.
    EXPECT_GE(texturesWithMips, 2);
    EXPECT_GE(texturesWithAlpha, 1);
}

TEST_F(GeneratedFilesTest, RawImagesHaveTheSizesTheEditorShows) {
    Generate("out", kTiny);
    const struct {
        const char* path;
        uint32_t width, height;
    } cases[] = {
        {"out/start.bm", 800, 600}, {"out/loading.bm", 97, 42}, {"out/data/klogo.bm", 80, 102}};
    for (const auto& c : cases) {
        ImagePixels image{};
        ASSERT_EQ(ReadRawImage(c.path, image), 1) << c.path;
        EXPECT_EQ(image.width, c.width) << c.path;
        EXPECT_EQ(image.height, c.height) << c.path;
        // Exactly the header and the rows: nothing missing, nothing trailing.
        EXPECT_EQ(fs::file_size(c.path), 8u + image.stride * image.height) << c.path;
    }
}

TEST_F(GeneratedFilesTest, LightFileHoldsEveryLightThenTheAmbientColour) {
    Generate("out", 1);
    const std::string bytes = ReadFileBytes("out/data/demo.lit");
    const size_t count = plan.level.lights.size();
    // 8 bytes for the two leading numbers, 84 for each light and 3 for the ambient colour: two
    // lights make 8 + 168 + 3 = 179. This has to be an ASSERT, since the reads below rely on the
    // size to stay inside bytes.
    ASSERT_EQ(bytes.size(), 11 + 84 * count);
    EXPECT_EQ(U32At(bytes, 0), 1u);
    EXPECT_EQ(U32At(bytes, 4), count);
    bool falloffs[3] = {}, dynamicLight = false, staticLight = false;
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 8 + 84 * i;
        const mkdemo::DemoLight& light = plan.level.lights[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(U32At(bytes, at), light.isDynamic);
        EXPECT_EQ(U32At(bytes, at + 4), light.falloff);
        EXPECT_EQ(U32At(bytes, at + 8), light.castShadows);
        EXPECT_EQ(F32At(bytes, at + 12), light.position.x);
        EXPECT_EQ(F32At(bytes, at + 20), light.position.z);
        // Blue comes first and red two bytes later. The cast matters where char is signed: a
        // stored 200 would otherwise be compared as -56.
        EXPECT_EQ(static_cast<uint8_t>(bytes[at + 24]), light.blue);
        EXPECT_EQ(static_cast<uint8_t>(bytes[at + 26]), light.red);
        // The float at offset 32 is the square of the one at 28, so 10 is followed by 100. The
        // comparison is exact, not within a tolerance.
        EXPECT_EQ(F32At(bytes, at + 32), F32At(bytes, at + 28) * F32At(bytes, at + 28));
        // falloff indexes the three flags below, so a larger value must end the test here.
        ASSERT_LT(light.falloff, 3u);
        if (light.isDynamic) {
            dynamicLight = true;
        } else {
            staticLight = true;
            // Only static lights count towards the falloffs; a dynamic light with a falloff that
            // no static light uses does not satisfy the check after the loop.
            falloffs[light.falloff] = true;
        }
    }
    EXPECT_TRUE(dynamicLight && staticLight);
    EXPECT_TRUE(falloffs[0] && falloffs[1] && falloffs[2]) << "static lights of every falloff";
    // 0x14 is 20, the same ambient value in all three channels.
    EXPECT_EQ(bytes.substr(bytes.size() - 3), std::string("\x14\x14\x14", 3));
}

TEST_F(GeneratedFilesTest, UnwritableFolderFailsWithAMessage) {
    // With a regular file in the folder's place, WriteDemo must return false and name the path in
    // its message.
    WriteFileBytes("blocker", "a file where the folder should be");
    std::string error;
    EXPECT_FALSE(mkdemo::WriteDemo("blocker", kTiny, plan, error));
    EXPECT_NE(error.find("blocker"), std::string::npos) << error;
}

}  // namespace

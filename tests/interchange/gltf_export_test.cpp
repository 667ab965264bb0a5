// The glTF export of a baked level: what the file holds, read back by the scene import and by
// assimp, the baked preview's pictures, and refused input.
#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "gltf_export_fixture.h"
#include "interchange/gltf_buffer.h"
#include "interchange/gltf_export.h"
#include "interchange/scene_reader.h"
#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using interchange::GltfExportOptions;
using interchange::GltfExportSummary;

// Comparing two of these maps shows a file that was added, removed or changed. Folders and special
// files are left out, so an added empty folder would go unnoticed.
std::map<fs::path, std::string> FolderBytes(const fs::path& folder) {
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) files[entry.path()] = ReadFileBytes(entry.path());
    }
    return files;
}

// Lists one level only but includes folders and special files. The names are sorted because
// directory iteration has no fixed order.
std::vector<fs::path> FolderNames(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path());
    std::sort(names.begin(), names.end());
    return names;
}

// Exports the level written by SetUp. The summary is dropped, since these tests judge the files
// and the error text.
bool Export(const std::string& output, std::string& error, bool bakedPreview = false,
            int previewScale = 4) {
    GltfExportOptions options;
    options.levelFile = "level/level.kq";
    options.output = output;
    options.bakedPreview = bakedPreview;
    options.previewScale = previewScale;
    GltfExportSummary summary;
    return interchange::ExportLevelGltf(options, summary, error);
}

// Pixels of a PNG file as red, green, blue rows from the top.
std::vector<uint8_t> DecodePng(const fs::path& file, int& width, int& height) {
    const std::string bytes = ReadFileBytes(file);
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so the callers can count
    // on 3 bytes a pixel; the file's own channel count goes into a variable that is not used
    // further.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &width, &height,
                                            &channels, 3);
    // On failure the result is empty and the callers' sizes of 0 do not match. The callers must
    // check the size, because a test over all bytes of an empty picture would pass.
    if (!pixels) return {};
    std::vector<uint8_t> rgb(pixels, pixels + 3 * width * height);
    stbi_image_free(pixels);
    return rgb;
}

class GltfExportTest : public ::testing::Test {
protected:
    // The test folder is a member and so exists before SetUp runs, which puts the relative path
    // "level" inside it.
    void SetUp() override { WriteExportFixture("level"); }
    ScopedTestDir dir;
};

// A round trip through the project's own reader, for both kinds of output. The scene comes back in
// the level's axes, so its triangles are compared without any change of sign, and their canonical
// form keeps the winding in the comparison.
TEST_F(GltfExportTest, TheSceneImportReadsBackTheLevelsTriangles) {
    const auto levelBefore = FolderBytes("level");
    for (const char* output : {"out.glb", "out.gltf"}) {
        SCOPED_TRACE(output);
        std::string error;
        ASSERT_TRUE(Export(output, error)) << error;
        interchange::SourceScene scene;
        ASSERT_TRUE(interchange::ReadSourceScene(output, scene, error)) << error;
        std::vector<Triangle> triangles;
        for (const interchange::SourceMesh& mesh : scene.meshes) {
            for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
                std::array<std::array<double, 5>, 3> corners;
                for (int k = 0; k < 3; ++k) {
                    const uint32_t v = mesh.indices[f + k];
                    // Positions take three numbers for each vertex and texture coordinates two,
                    // hence the different steps for the same index v.
                    corners[k] = {mesh.positions[3 * v], mesh.positions[3 * v + 1],
                                  mesh.positions[3 * v + 2], mesh.textureUVs[2 * v],
                                  mesh.textureUVs[2 * v + 1]};
                }
                triangles.push_back(CanonicalTriangle(corners));
            }
        }
        std::sort(triangles.begin(), triangles.end());
        EXPECT_EQ(triangles, FixtureTriangles());
    }
    EXPECT_EQ(FolderBytes("level"), levelBefore) << "the level's files are only read";
}

// A second reader checks the file independently of the project's import, which could share a
// mistake with the export. Assimp leaves the axes as glTF has them, so this test turns z back
// itself.
TEST_F(GltfExportTest, AssimpFindsTheLightmapCoordinatesAndPicture) {
    std::string error;
    ASSERT_TRUE(Export("out.gltf", error)) << error;
    Assimp::Importer importer;
    // FlipUVs undoes assimp's own flip of glTF's v, giving the coordinates as stored.
    const aiScene* scene = importer.ReadFile("out.gltf", aiProcess_FlipUVs);
    ASSERT_TRUE(scene) << importer.GetErrorString();
    const auto expected = FixtureLightmapUVs();
    size_t checked = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh& mesh = *scene->mMeshes[m];
        ASSERT_TRUE(mesh.HasTextureCoords(1));
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            const aiVector3D& p = mesh.mVertices[v];
            // These are the mesh's own vertices, without any node's transform. That they match
            // level-space positions shows that the export has already applied each object's matrix
            // to them.
            const std::array<long long, 3> at{Rounded(p.x), Rounded(p.y), Rounded(-p.z)};
            const auto found = std::find_if(expected.begin(), expected.end(),
                                            [&](const auto& entry) { return entry.first == at; });
            ASSERT_NE(found, expected.end());
            EXPECT_FLOAT_EQ(mesh.mTextureCoords[1][v].x, found->second[0]);
            EXPECT_FLOAT_EQ(mesh.mTextureCoords[1][v].y, found->second[1]);
            // Counted so that the comparison after the loop fails when vertices are missing or
            // repeated; the lookup alone would accept a file that holds only one of the quads.
            ++checked;
        }
        aiString picture;
        ASSERT_EQ(scene->mMaterials[mesh.mMaterialIndex]->GetTexture(aiTextureType_LIGHTMAP, 0,
                                                                     &picture),
                  AI_SUCCESS);
        int width = 0, height = 0;
        // The picture's path is relative to out.gltf, which lies in the working folder, so it can
        // be opened as it stands.
        const std::vector<uint8_t> rgb = DecodePng(picture.C_Str(), width, height);
        ASSERT_EQ(width, static_cast<int>(kFixtureLightmapSide)) << picture.C_Str();
        for (uint32_t y = 0; y < kFixtureLightmapSide; ++y) {
            for (uint32_t x = 0; x < kFixtureLightmapSide; ++x) {
                const std::array<uint8_t, 3> colour = PatternColour(true, x, y);
                // Rows run from the top and each pixel has 3 bytes, so texel (2, 1) of the 8-wide
                // picture starts at byte 3 * (1 * 8 + 2) = 30. A picture upside down or with red
                // and blue swapped fails here.
                EXPECT_TRUE(std::equal(colour.begin(), colour.end(),
                                       &rgb[3 * (y * kFixtureLightmapSide + x)]))
                    << x << ", " << y;
            }
        }
    }
    EXPECT_EQ(checked, expected.size());
}

TEST_F(GltfExportTest, MaterialsSamplersAndLightsAreDeclared) {
    std::string error;
    ASSERT_TRUE(Export("out.gltf", error)) << error;
    const nlohmann::json gltf = nlohmann::json::parse(ReadFileBytes("out.gltf"));
    EXPECT_EQ(gltf["extensionsUsed"],
              nlohmann::json::array({"MOZ_lightmap", "KHR_lights_punctual"}));
    // Nothing is marked as required, so a viewer that knows neither extension may still open the
    // file.
    EXPECT_FALSE(gltf.contains("extensionsRequired"));
    ASSERT_EQ(gltf["materials"].size(), 1u) << "both objects share base texture and lightmap";
    const nlohmann::json& material = gltf["materials"][0];
    // The lightmap is given twice, as the core format's occlusion texture and through
    // MOZ_lightmap. Both must name the same texture and use the second coordinate set, where the
    // lightmap coordinates are.
    const int lightmap = material["occlusionTexture"]["index"];
    EXPECT_EQ(material["occlusionTexture"]["texCoord"], 1);
    // The intensity of 2 carries the doubling that the baked preview puts straight into its
    // pixels.
    EXPECT_EQ(material["extensions"]["MOZ_lightmap"],
              nlohmann::json({{"index", lightmap}, {"texCoord", 1}, {"intensity", 2.0}}));
    EXPECT_EQ(material["pbrMetallicRoughness"]["metallicFactor"], 0.0);
    const int base = material["pbrMetallicRoughness"]["baseColorTexture"]["index"];
    // A texture refers to its sampler by index, so the wrap mode is two steps away from the
    // material.
    const auto wrapOf = [&](int texture) {
        return gltf["samplers"][gltf["textures"][texture]["sampler"].get<int>()]["wrapS"];
    };
    // The near quad's base coordinates go beyond 1 and need repeating. The lightmap must clamp, or
    // filtering at its border would mix in texels from the opposite edge.
    EXPECT_EQ(wrapOf(base), 10497);      // REPEAT
    EXPECT_EQ(wrapOf(lightmap), 33071);  // CLAMP_TO_EDGE
    EXPECT_EQ(gltf["images"].size(), 2u);

    // Only the dynamic light: the static one is in the lightmap already.
    const nlohmann::json& lights = gltf["extensions"]["KHR_lights_punctual"]["lights"];
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0]["type"], "point");
    EXPECT_EQ(lights[0]["range"], 12.0);
    // The record's {255, 128, 0} is blue first and comes out as red 0, green 128 / 255 and blue 1,
    // with no gamma conversion of the middle value.
    EXPECT_EQ(lights[0]["color"], nlohmann::json::array({0.0, 128 / 255.0, 1.0}));
    // Relies on the light's node being written after those of the objects. Its z is the level's 5
    // negated.
    const nlohmann::json& node = gltf["nodes"].back();
    EXPECT_EQ(node["extensions"]["KHR_lights_punctual"]["light"], 0);
    EXPECT_EQ(node["translation"], nlohmann::json::array({1.0, 3.0, -5.0}));
}

TEST_F(GltfExportTest, BakedPreviewHoldsTwiceBaseTimesLight) {
    struct Case {
        uint8_t base, light, expected;
    };
    // Twice the product over 255, rounded and held at 255: 2 * 100 * 150 / 255 is 117.6 and gives
    // 118, while 2 * 200 * 200 / 255 is 313.7 and gives 255.
    const Case cases[] = {{100, 150, 118}, {200, 200, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.base});
        // Writes over the patterned level from SetUp. With both pictures in one grey, every pixel
        // of the preview must have the same value, wherever it is sampled.
        WriteExportFixture("level", c.base, c.light);
        std::string error;
        ASSERT_TRUE(Export("preview.gltf", error, true, 3)) << error;
        const nlohmann::json gltf = nlohmann::json::parse(ReadFileBytes("preview.gltf"));
        // The light is already in the picture, so the material must not be lit a second time.
        EXPECT_EQ(gltf["extensionsUsed"][0], "KHR_materials_unlit");
        ASSERT_EQ(gltf["images"].size(), 1u) << "the two objects share their page's preview";
        // The preview is laid out like the lightmap page, so it is read with the second coordinate
        // set; its side is the page's 8 texels times the scale of 3, which is 24.
        EXPECT_EQ(gltf["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["texCoord"], 1);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb =
            DecodePng(gltf["images"][0]["uri"].get<std::string>(), width, height);
        EXPECT_EQ(width, static_cast<int>(3 * kFixtureLightmapSide));
        EXPECT_EQ(height, static_cast<int>(3 * kFixtureLightmapSide));
        EXPECT_TRUE(std::all_of(rgb.begin(), rgb.end(),
                                [&](uint8_t value) { return value == c.expected; }));
    }
}

// The highest index is one less than the vertex count. With 65535 vertices it is 65534 and fits;
// with 65536 it would be 65535, which 16-bit indices reserve for restarting a primitive.
TEST(GltfIndexTest, ShortIndicesWhileTheRestartValueStaysUnused) {
    EXPECT_EQ(interchange::IndexComponentType(3), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    EXPECT_EQ(interchange::IndexComponentType(65535), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    EXPECT_EQ(interchange::IndexComponentType(65536), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
}

// Each case has one fault in otherwise good input, so the message can be tied to it. The folder
// "out" must stay empty, which also rules out half-written files.
TEST_F(GltfExportTest, BadInputFailsWithOneLineAndLeavesNoFile) {
    WriteFileBytes("outside.bmp", ReadFileBytes("level/level_lm.bmp"));
    fs::create_directories("escape");
    fs::copy_file("level/level.kq", "escape/level.kq");
    // The base texture is copied along, so the lightmap's place is all that is wrong with this
    // level.
    fs::copy("level/pics", "escape/pics");
    // The same level with its lightmap named outside its folder: same name length, so the
    // file stays valid.
    std::string bytes = ReadFileBytes("escape/level.kq");
    const size_t at = bytes.find("level_lm.bmp");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 12, "../outside.b");
    WriteFileBytes("escape/level.kq", bytes);
    // The file now exists under exactly the name the level gives, so the refusal is for where it
    // lies and not because it is missing.
    fs::rename("outside.bmp", "outside.b");
    WriteFileBytes("level/garbage.kq", "not a level at all");
    fs::create_directories("out");
    struct Case {
        const char* level;
        const char* output;
        const char* error;
    };
    const Case cases[] = {
        {"level/missing.kq", "out/a.glb", "cannot read the level level/missing.kq: "},
        {"level/garbage.kq", "out/a.gltf", "cannot read the level level/garbage.kq: not a level"},
        {"escape/level.kq", "out/a.glb", "texture '../outside.b' lies outside the level's folder"},
        {"level/level.kq", "missing/a.glb", "the output folder missing does not exist"},
        {"level/level.kq", "out/a.obj", "the output must end in .glb or .gltf"},
    };
    // Taken once all the inputs are in place, so that any later difference comes from the exports.
    const auto before = FolderBytes(".");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + std::string(" -> ") + c.output);
        GltfExportOptions options;
        options.levelFile = c.level;
        options.output = c.output;
        GltfExportSummary summary;
        std::string error;
        EXPECT_FALSE(interchange::ExportLevelGltf(options, summary, error));
        // The message must begin with the expected text; what follows, such as the system's
        // reason, is left open.
        EXPECT_EQ(error.find(c.error), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_TRUE(FolderNames("out").empty());
    }
    EXPECT_EQ(FolderBytes("."), before);
}

// Opening a FIFO for reading normally waits until someone opens it for writing, so an export that
// did not look at the file's type first could hang. The level and its pictures are needed and give
// an error, while the lights file can be done without.
TEST_F(GltfExportTest, AFifoInPlaceOfALevelFileIsRefusedAtOnce) {
    fs::create_directories("out");
    struct Case {
        const char* fifo;
        const char* error;  // nullptr: the export goes on without the file
    };
    const Case cases[] = {
        {"level/level.kq", "cannot read the level level/level.kq: not a file"},
        {"level/pics/base.bmp", "cannot read texture 'Pics\\Base.BMP' ("},
        {"level/level_lm.bmp", "cannot read texture 'level_lm.bmp' ("},
        {"level/level.lit", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fifo);
        // Kept and written back at the end of the loop, so that each case has exactly one file
        // replaced.
        const std::string kept = ReadFileBytes(c.fifo);
        fs::remove(c.fifo);
        // An optional lets the FIFO's guard end in the middle of the loop body, before the saved
        // bytes are written back to the same path.
        std::optional<GuardedFifo> fifo;
        fifo.emplace(c.fifo);
        std::string error;
        // Success is expected exactly when the case names no error.
        EXPECT_EQ(Export("out/a.glb", error), c.error == nullptr) << error;
        EXPECT_FALSE(fifo->blocked());
        fifo.reset();
        if (c.error) {
            EXPECT_EQ(error.find(c.error), 0u) << error;
        } else {
            // Only a successful export leaves a file; it is removed so that another case would
            // start with an empty folder.
            fs::remove("out/a.glb");
        }
        WriteFileBytes(c.fifo, kept);
    }
}

}  // namespace

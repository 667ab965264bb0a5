// Imports of small scenes written by the tests: textures, names, splitting, the editor's load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/level_paths.h"
#include "imported_level.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/level_file.h"
#include "lights/light.h"
#include "lights/light_sun_tag.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

// The blue, green, red bytes of the middle texel of a BMP, and its size.
struct Picture {
    // The size stays zero when the picture could not be read, so a test that expects a size fails
    // instead of comparing colours that were never loaded.
    uint32_t width = 0, height = 0;
    uint8_t bgr[3] = {0, 0, 0};
};
// Reads the whole BMP but keeps one texel, which is enough for the one-colour textures these tests
// make. A resampling fault at the borders would not show here.
Picture ReadPicture(const fs::path& path) {
    Picture picture;
    ImagePixels image{};
    // Returns before PixelAt is used, because a failed read leaves no pixels to point into.
    if (ReadBmp(path.c_str(), image) != 1) return picture;
    picture.width = image.width;
    picture.height = image.height;
    memcpy(picture.bgr, PixelAt(image, image.width / 2, image.height / 2), 3);
    return picture;
}

// Finds the first texture whose name does not begin with "lightmap"; rfind with position 0 matches
// at the start of the name and nowhere else. A source texture called "lightmap..." would be
// skipped too, so the tests' pictures must not be named that way. The result is empty when no
// other texture exists.
std::string BaseTextureOf(const LevelFacts& facts) {
    for (const std::string& name : facts.textureNames) {
        if (name.rfind("lightmap", 0) != 0) return name;
    }
    return "";
}

class GeneratedSceneTest : public ::testing::Test {
protected:
    // Built anew for each test, before its body runs, so the relative paths in one test never meet
    // files left by another.
    ScopedTestDir dir;
};

// Both sides change: 300 becomes 256 and 5 becomes 4. A solid picture keeps its colour through
// resampling, give or take one for rounding, so the red, green, blue 200, 100, 50 put into the PNG
// must come back as 50, 100, 200 in the BMP's order. The space in the file name checks that the
// MTL's texture name is read to the end of its line.
TEST_F(GeneratedSceneTest, TextureIsDecodedAndResampledToPowerOfTwoSides) {
    fs::create_directory("src");
    WriteFileBytes("src/box.obj", BoxObj("box.mtl"));
    WriteFileBytes("src/box.mtl", PaintMtl("1 1 1", "wood grain.png"));
    WriteSolidPng("src/wood grain.png", 300, 5, 200, 100, 50);
    const ImportRun run = RunImport("src/box.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_TRUE(run.warnings.size() == 1) << "only the note on the placed light";
    const LevelFacts facts = CheckLevelFolder("out", "box");
    EXPECT_EQ(facts.faces, 12u);
    const Picture picture = ReadPicture(fs::path("out") / BaseTextureOf(facts));
    EXPECT_EQ(picture.width, 256u);
    EXPECT_EQ(picture.height, 4u);
    EXPECT_NEAR(picture.bgr[0], 50, 1);
    EXPECT_NEAR(picture.bgr[1], 100, 1);
    EXPECT_NEAR(picture.bgr[2], 200, 1);
}

// Refused by default (confined_reads_test.cpp); a user whose textures lie in a sibling folder
// allows it.
TEST_F(GeneratedSceneTest, TextureOutsideTheSourceFolderIsReadWhenAllowedNeverWritten) {
    fs::create_directories("scene/models");
    fs::create_directory("shared");
    WriteSolidPng("shared/stone.png", 16, 16, 10, 20, 30);
    WriteFileBytes("scene/models/box.obj", BoxObj("box.mtl"));
    WriteFileBytes("scene/models/box.mtl", PaintMtl("1 1 1", "../../shared/stone.png"));
    // Listed before the import, so that a converted picture written beside its source would show
    // up as a difference afterwards.
    const auto sharedBefore = FilesBelow("shared");
    const ImportRun run =
        RunImport("scene/models/box.obj", "out", [](interchange::ImportOptions& options) {
            options.outsidePaths = interchange::OutsidePaths::Allowed;
        });
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(FilesBelow("shared"), sharedBefore);
    const LevelFacts facts = CheckLevelFolder("out", "box");
    // The relative path is dropped and the extension changed: "../../shared/stone.png" is stored
    // under the plain name "stone.bmp" in the level's own folder.
    EXPECT_EQ(BaseTextureOf(facts), "stone.bmp");
    EXPECT_NEAR(ReadPicture("out/stone.bmp").bgr[2], 10, 1);
    // A slash in a listed name would mean a subfolder, for instance one rebuilt from the texture's
    // source path.
    for (const std::string& file : FilesBelow("out")) {
        EXPECT_EQ(file.find('/'), std::string::npos) << file;
    }
}

// Each way of failing gets its own source and output folder, so that no case can pick up a picture
// from the one before. The import must still succeed, and a small picture in the material's base
// colour takes the texture's place.
TEST_F(GeneratedSceneTest, UnreadableTextureFallsBackToTheBaseColourWithAWarning) {
    struct Case {
        const char* label;
        const char* texture;
        std::string bytes;  // written as the texture when not empty
    };
    // The truncated case gives its length, 16, because its bytes contain zeros: 8 of PNG
    // signature, 4 of chunk length and 4 of chunk name. Without the length the string would end at
    // the first zero, after the signature.
    const Case cases[] = {{"missing", "gone.png", ""},
                          {"not a picture", "text.png", "this is no picture"},
                          {"truncated", "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path src = fs::path("src") / c.label;
        fs::create_directories(src);
        WriteFileBytes(src / "box.obj", BoxObj("box.mtl"));
        WriteFileBytes(src / "box.mtl", PaintMtl("0 0.5 1", c.texture));
        // For the "missing" case nothing is written, so the MTL names a file that does not exist.
        if (!c.bytes.empty()) WriteFileBytes(src / c.texture, c.bytes);
        const fs::path out = fs::path("out") / c.label;
        fs::create_directories(out.parent_path());
        const ImportRun run = RunImport(src / "box.obj", out);
        ASSERT_TRUE(run.ok) << run.error;
        ASSERT_FALSE(run.warnings.empty());
        // The texture's warning has to come first, ahead of general notes such as the one on the
        // placed light.
        EXPECT_NE(run.warnings.front().find(c.texture), std::string::npos) << run.warnings.front();
        const LevelFacts facts = CheckLevelFolder(out, "box");
        const Picture picture = ReadPicture(out / BaseTextureOf(facts));
        // The base colour "0 0.5 1" is red, green, blue, while the picture holds blue first: 1
        // gives 255, 0.5 gives 127.5 and rounds to 128, and 0 stays 0.
        EXPECT_EQ(picture.width, 8u);
        EXPECT_EQ(picture.bgr[0], 255);
        EXPECT_EQ(picture.bgr[1], 128);
        EXPECT_EQ(picture.bgr[2], 0);
    }
}

// Characters that do not suit a file name are dropped, not replaced: "my box (final)" loses its
// spaces and brackets and becomes "myboxfinal". The same is done to a name given as an option, so
// its slashes and dots cannot lead out of the output folder.
TEST_F(GeneratedSceneTest, NamesFromTheCommandAndTheFileStayInsideTheFolder) {
    fs::create_directory("src");
    WriteFileBytes("src/my box (final).obj", BoxObj());
    const ImportRun byFile = RunImport("src/my box (final).obj", "out1");
    ASSERT_TRUE(byFile.ok) << byFile.error;
    EXPECT_EQ(byFile.summary.levelName, "myboxfinal");
    CheckLevelFolder("out1", "myboxfinal");
    const ImportRun byOption = RunImport("src/my box (final).obj", "out2",
                                         [](interchange::ImportOptions& options) {
                                             options.name = "../../etc/pass wd";
                                         });
    ASSERT_TRUE(byOption.ok) << byOption.error;
    EXPECT_EQ(byOption.summary.levelName, "etcpasswd");
    EXPECT_TRUE(fs::exists("out2/etcpasswd.kq"));
    // Nothing of "/.." survives the filter, and an empty name could not name any file, so the
    // import falls back to "level".
    const ImportRun nothingLeft = RunImport("src/my box (final).obj", "out3",
                                            [](interchange::ImportOptions& options) {
                                                options.name = "/..";
                                            });
    ASSERT_TRUE(nothingLeft.ok) << nothingLeft.error;
    EXPECT_EQ(nothingLeft.summary.levelName, "level");
}

// A grid of 400 by 250 cells has 2 * 400 * 250 = 200,000 triangles on 401 * 251 = 100,651
// vertices. Splitting must neither lose nor repeat a face, and it must not cost a second lightmap
// page, since the parts can share one.
TEST_F(GeneratedSceneTest, OneMeshOf200000TrianglesIsSplitWithinTheVertexLimit) {
    WriteFileBytes("grid.obj", GridObj(400, 250));
    const ImportRun run = RunImport("grid.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    const LevelFacts facts = CheckLevelFolder("out", "grid");
    EXPECT_EQ(facts.faces, 200000u);
    EXPECT_GE(facts.objects, 2u) << "100,651 vertices need two objects at least";
    EXPECT_EQ(facts.lightmaps, 1u);
}

TEST_F(GeneratedSceneTest, SeveralPagesGiveOneObjectPerPage) {
    WriteFileBytes("box.obj", BoxObj("", 10));
    const ImportRun run = RunImport("box.obj", "out", [](interchange::ImportOptions& options) {
        // With a fixed density the charts are not shrunk to fit, so more pages are added instead.
        // Three sides of 100 texels do not fit next to each other in 256, so the box's six sides
        // cannot all lie on one page.
        options.unwrap.mode = unwrap::PackMode::FixedDensity;
        options.unwrap.texelSize = 0.1;  // each side 100 texels: two sides fill a 256 page
        options.unwrap.pageSize = 256;
    });
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_GT(run.summary.lightmapPages, 1);
    const LevelFacts facts = CheckLevelFolder("out", "box");
    EXPECT_EQ(facts.lightmaps, static_cast<size_t>(run.summary.lightmapPages));
    // An object refers to a single lightmap, so there must be at least as many objects as pages.
    // The face count then shows that dividing the box by page kept all 12 triangles.
    EXPECT_GE(facts.objects, facts.lightmaps);
    EXPECT_EQ(facts.faces, 12u);
}

// One upward-facing triangle placed by its node at x = 10, a point light "bulb" at (1, 2, 3) and
// a directional light "sun" shining along -z, in glTF's right-handed axes.
constexpr char kLitTriangleGltf[] = R"({
  "asset": {"version": "2.0"},
  "extensionsUsed": ["KHR_lights_punctual"],
  "extensions": {"KHR_lights_punctual": {"lights": [
    {"name": "bulb", "type": "point", "color": [1, 0.5, 0.25], "intensity": 1},
    {"name": "sun", "type": "directional", "color": [1, 1, 1], "intensity": 1}]}},
  "scene": 0,
  "scenes": [{"nodes": [0, 1, 2]}],
  "nodes": [
    {"name": "floor", "mesh": 0, "translation": [10, 0, 0]},
    {"name": "bulb", "translation": [1, 2, 3], "extensions": {"KHR_lights_punctual": {"light": 0}}},
    {"name": "sun", "extensions": {"KHR_lights_punctual": {"light": 1}}}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIC/AAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, -1], "max": [1, 0, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

// The level's z axis points the other way from glTF's, so the import negates z for vertices,
// lights and directions alike. Mirroring one axis also turns the triangles' winding around, which
// is why the test looks at the front side as well as at the positions.
TEST_F(GeneratedSceneTest, GltfNodesAndLightsArePlacedInTheLevelsAxes) {
    WriteFileBytes("lit.gltf", kLitTriangleGltf);
    const ImportRun run = RunImport("lit.gltf", "out");
    ASSERT_TRUE(run.ok) << run.error;
    CheckLevelFolder("out", "lit");
    Level level{};
    ASSERT_EQ(ReadLevelFile(level, "out/lit.kq"), 1);
    // Checked with ASSERT, because the next lines index the first object and its first face
    // directly.
    ASSERT_EQ(level.objectCounts[1], 1u);
    const Mesh& mesh = level.objects[1][0].meshes[0];
    ASSERT_EQ(mesh.faceCount, 1u);
    float corner[3][3];
    for (int k = 0; k < 3; ++k) {
        const MeshVertex& v = mesh.vertices[mesh.faces[0].indices[k]];
        corner[k][0] = v.x;
        corner[k][1] = v.y;
        corner[k][2] = v.z;
        // The vertices in the buffer have x from 0 to 1; an x of 10 or more shows that the node's
        // translation was applied.
        EXPECT_GE(v.x, 10);
        EXPECT_GE(v.z, 0) << "z mirrored: the triangle reached to z = -1";
    }
    // The level's front is where (V1 - V0) x (V2 - V0) points: still up.
    const float e1[3] = {corner[1][0] - corner[0][0], 0, corner[1][2] - corner[0][2]};
    const float e2[3] = {corner[2][0] - corner[0][0], 0, corner[2][2] - corner[0][2]};
    // This is the y component of e1 x e2. The triangle lies flat, so the y of both edges can be
    // left at 0. With e1 = (0, 0, 1) and e2 = (1, 0, 0) it gives 1 * 1 - 0 * 0 = 1, which is up;
    // with the two edges swapped it gives -1.
    EXPECT_GT(e1[2] * e2[0] - e1[0] * e2[2], 0);
    ReleaseLevel(level);

    const std::string lights = ReadFileBytes("out/lit.lit");
    // The file is 8 bytes, then one record for each of the two lights, then 3 bytes. The exact
    // size is checked first so that both copies below stay inside the string.
    ASSERT_EQ(lights.size(), 8 + 2 * sizeof(LightFileRecord) + 3);
    LightFileRecord bulb, sun;
    // Copied out instead of cast, since the bytes at offset 8 of a string need not be aligned for
    // a record.
    memcpy(&bulb, lights.data() + 8, sizeof bulb);
    memcpy(&sun, lights.data() + 8 + sizeof bulb, sizeof sun);
    // glTF is in metres.
    constexpr float kMetre = interchange::kDefaultUnitsPerMetre;
    EXPECT_FLOAT_EQ(bulb.position[0], 1 * kMetre);
    EXPECT_FLOAT_EQ(bulb.position[1], 2 * kMetre);
    EXPECT_FLOAT_EQ(bulb.position[2], -3 * kMetre);
    // The record keeps blue first, so glTF's red of 1 lands in color[2] as 255, the green of 0.5
    // becomes about 128, and the blue of 0.25 lands in color[0] as about 64.
    EXPECT_EQ(bulb.color[2], 255);
    EXPECT_NEAR(bulb.color[1], 128, 1);
    EXPECT_NEAR(bulb.color[0], 64, 1);
    EXPECT_GT(sun.position[1], 0) << "above the level";
    EXPECT_LT(sun.position[2], 0) << "back along its direction, which is +z in the level";
    // The notes are joined so that the check does not depend on which warning comes first, and so
    // that a failure prints them all.
    std::string notes;
    for (const std::string& warning : run.warnings) notes += warning + "\n";
    EXPECT_NE(notes.find("directional light 'sun' becomes a sun"), std::string::npos) << notes;
    const RecordSun read = ReadRecordSun(sun);
    EXPECT_TRUE(read.disc.on);
    double along[3];
    SunDirection(read.disc, along);
    EXPECT_NEAR(along[2], 1, 1e-6) << "glTF's -z is the level's +z";
    // A glTF directional light has no angular size to pass on, so the sun's disc gets a diameter
    // of zero.
    EXPECT_EQ(read.disc.diameterDegrees, 0.0f);
}

// The editor's own loading and a static build: the box's top, under the daylight's sun, gets
// lit texels (the sun's 113 green times sin 50 over the ambient's 12: the editor's plain build
// leaves the sky out).
TEST_F(GeneratedSceneTest, EditorLoadsAndLightsTheImportedLevel) {
    WriteFileBytes("box.obj", BoxObj("", 100));
    // This folder and name are where SetLevelPaths, called without arguments below, makes the
    // editor look for its level.
    const ImportRun run = RunImport("box.obj", "data", [](interchange::ImportOptions& options) {
        options.name = "demo";
    });
    ASSERT_TRUE(run.ok) << run.error;
    SetLevelPaths();
    StartTestLog();
    // The log is stopped in the message only when the check fails, since gtest evaluates the
    // streamed part just then. On success it keeps running until after the cleanup.
    ASSERT_EQ(LevelInit(), 1) << StopTestLog();
    // The level comes first and the lights second, and the cleanup below goes in the opposite
    // order.
    ASSERT_EQ(LightsInit(), 1);
    EXPECT_EQ(lightmapCount, 1u);
    BuildLightmaps(kBuildStatic);
    // Copied before the cleanup, because lightmaps is the loaded level's shared table and cannot
    // be relied on once the level is gone.
    const std::string lightmap = lightmaps[0].name;
    LightsCleanup();
    LevelCleanup();
    StopTestLog();
    ImagePixels image{};
    // The picture is read back from disk, so the test covers the saving of the built lightmap as
    // well as its lighting.
    ASSERT_EQ(ReadBmp(("data/" + lightmap).c_str(), image), 1);
    int lit = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        // Byte 1 is green in the blue, green, red order. The comparison adds 1 for a texel well
        // above the ambient's 12, so the sum counts sunlit texels.
        for (uint32_t x = 0; x < image.width; ++x) lit += PixelAt(image, x, y)[1] > 100;
    }
    EXPECT_GT(lit, 100);
}

// A level too wide for a view file's coordinates gets no start view, says so, and opens at the
// origin as a level without one always has; the rest of it is written as for any level.
TEST_F(GeneratedSceneTest, ALevelReachingTooFarOutGetsNoStartView) {
    WriteFileBytes("huge.obj", BoxObj("", 1e6f));
    const ImportRun run = RunImport("huge.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    // Looks for the whole warning, not a part of it: the adjacent literals join into one string
    // that must equal an entry exactly.
    EXPECT_NE(std::find(run.warnings.begin(), run.warnings.end(),
                        "the level reaches too far out for a start view; the editor starts at "
                        "the origin"),
              run.warnings.end());
    // The list is compared exactly, so a start view written in spite of the warning would fail the
    // test as an extra file.
    EXPECT_EQ(FilesBelow("out"),
              (std::vector<std::string>{"huge.bake", "huge.kq", "huge.lit", "huge.units",
                                        "lightmap00.bmp",
                                        "paint.bmp"}));
}

}  // namespace

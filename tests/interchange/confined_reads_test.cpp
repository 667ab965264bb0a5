// What an imported scene may make the import read: the files in its folder and below (links
// resolved), regular files only. A scene passed on to someone cannot carry their other files
// off into the level, nor stop the import on a FIFO; --allow-outside-paths lifts the folder rule.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "imported_level.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "level/level_file.h"
#include "scene_fixtures.h"
#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

using Bgr = std::array<uint8_t, 3>;
// The colour only the files outside the source's folder hold; blue, green, red.
constexpr Bgr kSecretColour = {120, 10, 250};
// The same colour as an OBJ material states it, red first and as fractions of 255: 0.98 x 255 =
// 249.9, 0.04 x 255 = 10.2 and 0.47 x 255 = 119.85, which round to 250, 10 and 120.
constexpr char kSecretKd[] = "0.98 0.04 0.47";

// One triangle with base texture coordinates: positions, coordinates and indices as the
// buffer's bytes.
std::string TriangleBuffer() {
    // Lies flat at y = 0. The edges (1, 0, 0) and (0, 0, -1) have the cross product (0, 1, 0), so
    // the triangle faces up.
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 0, -1};
    const float uvs[6] = {0, 0, 1, 0, 0, 1};
    // Three indices are used; the fourth pads the buffer to a multiple of four. 36 + 24 + 8 = 68
    // bytes is the byteLength stated in the glTF below, whose index view reads just 6 bytes from
    // offset 60.
    const uint16_t indices[4] = {0, 1, 2, 0};
    std::string bytes(sizeof positions + sizeof uvs + sizeof indices, '\0');
    memcpy(bytes.data(), positions, sizeof positions);
    memcpy(bytes.data() + sizeof positions, uvs, sizeof uvs);
    memcpy(bytes.data() + sizeof positions + sizeof uvs, indices, sizeof indices);
    return bytes;
}

// The triangle as glTF reading its buffer from `bufferUri`, with a grey-blue base colour and,
// when `imageUri` is not empty, a base texture from there.
std::string TriangleGltf(const std::string& bufferUri, const std::string& imageUri = "") {
    // Both forms must close the same brackets: the pbrMetallicRoughness object, the material and
    // the materials array. The textured form does so before it adds "textures" and "images"; the
    // plain one gets its "}}]" where the text is joined.
    const std::string texture =
        imageUri.empty() ? ""
                         : R"(, "baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}],
  "images": [{"uri": ")" + imageUri + R"("}])";
    // The views follow the order of TriangleBuffer, at offsets 0, 36 and 60, so a change to either
    // function needs the same change in the other. Component type 5126 is a 32-bit float and 5123
    // an unsigned 16-bit integer; glTF requires min and max for positions.
    return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "floor", "mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2,
                              "material": 0}]}],
  "materials": [{"name": "slate", "pbrMetallicRoughness": {"baseColorFactor": [0.2, 0.4, 0.6, 1])" +
           (texture.empty() ? "}}]" : texture) + R"(,
  "buffers": [{"byteLength": 68, "uri": ")" + bufferUri + R"("}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 24},
                  {"buffer": 0, "byteOffset": 60, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3",
     "min": [0, 0, -1], "max": [1, 0, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 3, "type": "VEC2"},
    {"bufferView": 2, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";
}

// Ends each line with a newline, so a search for a text plus "\n" matches only where a warning
// ends.
std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

// The colour of the first texel of the level's first texture, its base texture.
Bgr BaseTextureColour(const fs::path& folder, const std::string& name) {
    Level level{};
    // A level or picture that cannot be read gives black, {0, 0, 0}, which differs from
    // kSecretColour and so fails a test that expects that colour.
    if (!ReadLevelFile(level, (folder / (name + ".kq")).c_str()) || level.textureCount == 0) {
        return {};
    }
    ImagePixels image;
    if (!ReadBmp((folder / level.textureNames[0].text).c_str(), image)) return {};
    const uint8_t* bgr = PixelAt(image, 0, 0);
    return {bgr[0], bgr[1], bgr[2]};
}

void AllowOutsidePaths(interchange::ImportOptions& options) {
    options.outsidePaths = interchange::OutsidePaths::Allowed;
}

// A scene in "deep/src" and the files beside and above that folder it may name.
class ConfinedReadsTest : public ::testing::Test {
protected:
    // Lays out one target for each way out of deep/src: a buffer two levels up, a picture and a
    // material library one level up, and a link inside the folder that leads to the outside
    // picture.
    void SetUp() override {
        fs::create_directories("deep/src");
        WriteFileBytes("secret.bin", TriangleBuffer());
        WriteFileBytes("deep/src/triangle.bin", TriangleBuffer());
        // The writer takes red, green, blue while Bgr is stored blue first, hence the reversed
        // indices.
        WriteSolidPng("deep/secret.png", 2, 2, kSecretColour[2], kSecretColour[1],
                      kSecretColour[0]);
        WriteFileBytes("deep/secret.mtl", PaintMtl(kSecretKd));
        // A relative link target counts from the link's own folder, so this one leads to
        // deep/secret.png.
        fs::create_symlink("../secret.png", "deep/src/link.png");
    }
    ScopedTestDir dir;
};

TEST_F(ConfinedReadsTest, FilesOutsideTheSourcesFolderAreRefusedByNameUnlessAllowed) {
    const std::string secretPng = (dir.path() / "deep/secret.png").string();
    // refused and resolved differ because the message gives both the path as the scene spells it
    // and the file it really reaches. Without its buffer a glTF has no geometry and fails; without
    // a picture or a material library the import goes on with another colour.
    struct Case {
        const char* label;
        const char* source;  // in deep/src
        std::string text;
        std::string refused;  // the path the refusal names, as the scene leads there
        std::string resolved;
        bool failsWhenRefused;  // the scene cannot be read without the file
    };
    const Case cases[] = {
        {"glTF buffer", "scene.gltf", TriangleGltf("../../secret.bin"),
         "deep/src/../../secret.bin", (dir.path() / "secret.bin").string(), true},
        {"glTF image", "scene.gltf", TriangleGltf("triangle.bin", "../secret.png"),
         "deep/src/../secret.png", secretPng, false},
        {"glTF image by its absolute path", "scene.gltf",
         TriangleGltf("triangle.bin", secretPng), secretPng, secretPng, false},
        {"glTF image through a link in the folder", "scene.gltf",
         TriangleGltf("triangle.bin", "link.png"), "deep/src/link.png", secretPng, false},
        {"OBJ material library", "box.obj", BoxObj("../secret.mtl"), "deep/src/../secret.mtl",
         (dir.path() / "deep/secret.mtl").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path source = fs::path("deep/src") / c.source;
        WriteFileBytes(source, c.text);
        const std::string refusal = "refused " + c.refused + ": " + c.resolved + " lies outside " +
                                    (dir.path() / "deep/src").string() +
                                    ", the source's folder (--allow-outside-paths reads it)";

        // The same source is imported twice, first under the folder rule and then with it lifted,
        // so the difference in outcome can be put down to the rule alone.
        const ImportRun refused = RunImport(source, "refused");
        if (c.failsWhenRefused) {
            ASSERT_FALSE(refused.ok);
            EXPECT_EQ(refused.error, "cannot read " + source.string() + ": " + refusal);
            EXPECT_FALSE(fs::exists("refused"));
        } else {
            ASSERT_TRUE(refused.ok) << refused.error;
            EXPECT_NE(Joined(refused.warnings).find(refusal), std::string::npos)
                << Joined(refused.warnings);
            CheckLevelFolder("refused", refused.summary.levelName);
            // The warning alone would not show that the file's content stayed out, so the written
            // texture is looked at as well.
            EXPECT_NE(BaseTextureColour("refused", refused.summary.levelName), kSecretColour);
        }

        const ImportRun allowed = RunImport(source, "allowed", AllowOutsidePaths);
        ASSERT_TRUE(allowed.ok) << allowed.error;
        EXPECT_EQ(Joined(allowed.warnings).find("refused"), std::string::npos)
            << Joined(allowed.warnings);
        CheckLevelFolder("allowed", allowed.summary.levelName);
        // The buffer case carries no secret colour. In the material library case the colour comes
        // from Kd, not from a picture, and still ends up in the level's base texture.
        if (!c.failsWhenRefused) {
            EXPECT_EQ(BaseTextureColour("allowed", allowed.summary.levelName), kSecretColour);
        }
        // Both folders are used again by the next case, and a destination with content would be
        // refused.
        fs::remove_all("refused");
        fs::remove_all("allowed");
    }
}

TEST_F(ConfinedReadsTest, FilesInTheFolderAndBelowAreRead) {
    fs::create_directories("deep/src/pictures");
    WriteSolidPng("deep/src/pictures/slate.png", 2, 2, kSecretColour[2], kSecretColour[1],
                  kSecretColour[0]);
    // The path contains ".." but ends up inside the folder: what counts is where it leads, not how
    // it is spelled.
    WriteFileBytes("deep/src/scene.gltf",
                   TriangleGltf("triangle.bin", "pictures/../pictures/slate.png"));
    const ImportRun run = RunImport("deep/src/scene.gltf", "out");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(Joined(run.warnings).find("refused"), std::string::npos) << Joined(run.warnings);
    EXPECT_EQ(BaseTextureColour("out", run.summary.levelName), kSecretColour);
}

// Opening a FIFO for reading normally waits for a writer, so a read without a check beforehand
// would hang. The three cases cover the scene's own data, which fails the import, and two files it
// can do without, which give a warning.
TEST_F(ConfinedReadsTest, AFifoTheSceneNamesIsRefusedAtOnce) {
    struct Case {
        const char* label;
        const char* source;  // in deep/src
        std::string text;
        const char* fifo;  // in deep/src
        std::string line;  // the failure, or the warning that holds the refusal
        bool fails;
    };
    const Case cases[] = {
        {"glTF buffer", "scene.gltf", TriangleGltf("pipe.bin"), "pipe.bin",
         "cannot read deep/src/scene.gltf: refused deep/src/pipe.bin: it is not a regular file",
         true},
        {"OBJ material library", "box.obj", BoxObj("pipe.mtl"), "pipe.mtl",
         "refused deep/src/pipe.mtl: it is not a regular file", false},
        {"texture", "scene.gltf", TriangleGltf("triangle.bin", "pipe.png"), "pipe.png",
         "cannot use the texture pipe.png of material 'slate' (refused deep/src/pipe.png: it is "
         "not a regular file); using its base colour",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path source = fs::path("deep/src") / c.source;
        WriteFileBytes(source, c.text);
        std::optional<GuardedFifo> fifo;
        // Held in an optional so that it can be ended within the round, once blocked() has been
        // asked and before the results are checked.
        fifo.emplace(fs::path("deep/src") / c.fifo);
        const ImportRun run = RunImport(source, "out");
        EXPECT_FALSE(fifo->blocked());
        fifo.reset();
        EXPECT_EQ(run.ok, !c.fails) << run.error;
        if (c.fails) {
            EXPECT_EQ(run.error, c.line);
        } else {
            // The added newline ties the expected text to the end of a warning, so nothing may
            // follow it there.
            EXPECT_NE(Joined(run.warnings).find(c.line + "\n"), std::string::npos)
                << Joined(run.warnings);
        }
        fs::remove_all("out");
    }
}

TEST_F(ConfinedReadsTest, APictureTooLargeToDecodeIsNamedSoWithItsSize) {
    // A PNG's signature and header chunk alone, stating 32768 x 32768 texels of 8-bit RGBA;
    // nothing reads further (nor its checksum).
    const std::string png(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x80\0\0\0\x80\0\x08\x06\0\0\0\0\0\0\0", 33);
    // The explicit length of 33 is needed because the text contains zero bytes, at which a plain
    // string would end: 8 bytes of signature, 4 of length, 4 of type, 13 of header data and 4 of
    // checksum. Each side is the big-endian 00 00 80 00, which is 32768.
    WriteFileBytes("deep/src/huge.png", png);
    WriteFileBytes("deep/src/scene.gltf", TriangleGltf("triangle.bin", "huge.png"));
    const ImportRun run = RunImport("deep/src/scene.gltf", "out");
    // An oversized picture costs the material its texture, not the import. 32768 x 32768 =
    // 1073741824 texels is 16 times the limit of 67108864, which equals 8192 x 8192, and the
    // stated size is enough to tell before any texel is decoded.
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_NE(Joined(run.warnings)
                  .find("cannot use the texture huge.png of material 'slate' (picture of 32768 x "
                        "32768 texels is too large: 1073741824 texels, at most 67108864); using "
                        "its base colour\n"),
              std::string::npos)
        << Joined(run.warnings);
}

}  // namespace

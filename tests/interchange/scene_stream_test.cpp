// The bytes a reading process sends back: every field comes back as written, and a damaged
// stream is refused with a reason, never trusted.
#include "interchange/scene_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using interchange::ParseReadOutcome;
using interchange::ReadOutcome;
using interchange::SourceScene;
using interchange::WriteReadOutcome;

// A scene that the parser accepts as it stands. The refusal cases below each damage one thing in
// it, so it must stay valid, and changing its counts moves the limits that those cases step over.
SourceScene EveryField() {
    SourceScene scene;
    scene.materials.resize(2);
    scene.materials[0].name = "wood";
    scene.materials[0].baseColor[1] = 0.25f;
    scene.materials[0].texture.filePath = "/models/wood.png";
    scene.materials[0].texture.description = "wood.png";
    scene.materials[1].texture.description = "*0";
    scene.materials[1].texture.encoded = {1, 2, 3};
    // 2 x 3 pixels of 4 bytes, which has to agree with the width and height set below.
    scene.materials[1].texture.rawBgra = std::vector<uint8_t>(2 * 3 * 4, 7);
    scene.materials[1].texture.rawWidth = 2;
    scene.materials[1].texture.rawHeight = 3;
    interchange::SourceMesh mesh;
    mesh.name = "crate";
    mesh.material = 1;
    // Twelve numbers make four vertices, so eight texture numbers must follow and indices may go
    // up to 3.
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.textureUVs = {0, 0, 1, 0, 1, 1, 0, 1};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    scene.meshes = {mesh, mesh};
    // The copy gets an empty name and another material, so that a zero-length string is covered
    // too.
    scene.meshes[1].name = "";
    scene.meshes[1].material = 0;
    interchange::SourceLight light;
    light.kind = interchange::SourceLight::Kind::Spot;
    light.name = "lamp";
    light.position[1] = 3;
    light.direction[2] = -1;
    light.color[0] = 5;
    light.innerConeDegrees = 12.5f;
    light.outerConeDegrees = 40.25f;
    scene.lights = {light};
    interchange::SourceStart start;
    start.position[0] = -2;
    start.yawDegrees = 90;
    start.pitchDegrees = 30;
    start.fieldOfViewDegrees = 18;
    scene.starts = {start, interchange::SourceStart{}};
    scene.warnings = {"something odd"};
    scene.metresPerUnit = 0.0254;
    return scene;
}

// Collects the chunks that the writer hands over into one stream. A failed write is reported by
// EXPECT, as ASSERT cannot be used in a function that returns a value.
std::vector<uint8_t> Bytes(ReadOutcome outcome, const SourceScene& scene,
                           const std::string& reason = "") {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WriteReadOutcome(outcome, scene, reason, [&](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    }));
    return bytes;
}

// Equal counts are asserted before each loop because the loops index both scenes. The arrays are
// compared by memcmp, so their values must come back bit for bit.
void ExpectSameScene(const SourceScene& a, const SourceScene& b) {
    ASSERT_EQ(a.materials.size(), b.materials.size());
    for (size_t m = 0; m < a.materials.size(); ++m) {
        const auto &x = a.materials[m], &y = b.materials[m];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(memcmp(x.baseColor, y.baseColor, sizeof x.baseColor), 0);
        EXPECT_EQ(x.texture.filePath, y.texture.filePath);
        EXPECT_EQ(x.texture.description, y.texture.description);
        EXPECT_EQ(x.texture.encoded, y.texture.encoded);
        EXPECT_EQ(x.texture.rawBgra, y.texture.rawBgra);
        EXPECT_EQ(x.texture.rawWidth, y.texture.rawWidth);
        EXPECT_EQ(x.texture.rawHeight, y.texture.rawHeight);
    }
    ASSERT_EQ(a.meshes.size(), b.meshes.size());
    for (size_t m = 0; m < a.meshes.size(); ++m) {
        EXPECT_EQ(a.meshes[m].name, b.meshes[m].name);
        EXPECT_EQ(a.meshes[m].material, b.meshes[m].material);
        EXPECT_EQ(a.meshes[m].positions, b.meshes[m].positions);
        EXPECT_EQ(a.meshes[m].textureUVs, b.meshes[m].textureUVs);
        EXPECT_EQ(a.meshes[m].indices, b.meshes[m].indices);
    }
    ASSERT_EQ(a.lights.size(), b.lights.size());
    for (size_t l = 0; l < a.lights.size(); ++l) {
        const auto &x = a.lights[l], &y = b.lights[l];
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(memcmp(x.position, y.position, sizeof x.position), 0);
        EXPECT_EQ(memcmp(x.direction, y.direction, sizeof x.direction), 0);
        EXPECT_EQ(memcmp(x.color, y.color, sizeof x.color), 0);
        EXPECT_EQ(x.innerConeDegrees, y.innerConeDegrees);
        EXPECT_EQ(x.outerConeDegrees, y.outerConeDegrees);
    }
    ASSERT_EQ(a.starts.size(), b.starts.size());
    for (size_t s = 0; s < a.starts.size(); ++s) {
        const auto &x = a.starts[s], &y = b.starts[s];
        EXPECT_EQ(memcmp(x.position, y.position, sizeof x.position), 0);
        EXPECT_EQ(x.yawDegrees, y.yawDegrees);
        EXPECT_EQ(x.pitchDegrees, y.pitchDegrees);
        EXPECT_EQ(x.fieldOfViewDegrees, y.fieldOfViewDegrees);
    }
    EXPECT_EQ(a.warnings, b.warnings);
    EXPECT_EQ(a.metresPerUnit, b.metresPerUnit);
}

TEST(SceneStreamTest, EveryFieldAndEveryReasonComesBack) {
    const SourceScene written = EveryField();
    ReadOutcome outcome{};
    SourceScene read;
    std::string reason;
    ASSERT_TRUE(ParseReadOutcome(Bytes(ReadOutcome::Scene, written), outcome, read, reason))
        << reason;
    EXPECT_EQ(outcome, ReadOutcome::Scene);
    ExpectSameScene(written, read);

    // The full scene is passed along with a refusal, and `read` still holds the meshes of the
    // first parse, so an empty mesh list shows that no scene comes back and the old one is
    // cleared.
    for (ReadOutcome refusal : {ReadOutcome::Refused, ReadOutcome::Stopped}) {
        ASSERT_TRUE(ParseReadOutcome(Bytes(refusal, written, "bad header"), outcome, read, reason));
        EXPECT_EQ(outcome, refusal);
        EXPECT_EQ(reason, "bad header");
        EXPECT_TRUE(read.meshes.empty());
    }
}

TEST(SceneStreamTest, EveryShorterStreamIsDamaged) {
    const std::vector<uint8_t> whole = Bytes(ReadOutcome::Scene, EveryField());
    // Cuts the stream at each length from 0 to one byte short, so a check missing for a single
    // field shows up.
    for (size_t length = 0; length < whole.size(); ++length) {
        ReadOutcome outcome{};
        SourceScene read;
        std::string reason;
        ASSERT_FALSE(ParseReadOutcome({whole.data(), length}, outcome, read, reason)) << length;
        EXPECT_FALSE(reason.empty());
        // No half-read scene may come out along with a failure.
        EXPECT_TRUE(read.meshes.empty() && read.materials.empty());
    }
    // A byte left over after the scene is damage too: the stream must be used up exactly.
    std::vector<uint8_t> longer = whole;
    longer.push_back(0);
    ReadOutcome outcome{};
    SourceScene read;
    std::string reason;
    EXPECT_FALSE(ParseReadOutcome(longer, outcome, read, reason));
}

TEST(SceneStreamTest, ValuesThatDoNotFitAreRefused) {
    struct Case {
        const char* label;
        void (*damage)(SourceScene&);
    };
    // Several cases step just past a limit: index 4 with four vertices, material 2 with two
    // materials, seven texture numbers where eight are due.
    const Case cases[] = {
        {"index past the mesh's vertices", [](SourceScene& s) { s.meshes[0].indices[4] = 4; }},
        {"material past the materials", [](SourceScene& s) { s.meshes[1].material = 2; }},
        {"texture coordinates short", [](SourceScene& s) { s.meshes[0].textureUVs.pop_back(); }},
        {"positions not in threes", [](SourceScene& s) { s.meshes[0].positions.push_back(1); }},
        {"indices not in threes", [](SourceScene& s) { s.meshes[0].indices.push_back(0); }},
        {"raw picture of the wrong size",
         [](SourceScene& s) { s.materials[1].texture.rawWidth = 3; }},
        {"raw picture of 2^64 bytes",
         [](SourceScene& s) {
             // 2^31 x 2^31 x 4 is 2^64, which wraps to 0 in 64 bits and would then match the
             // emptied picture, so a plain product is not enough to catch it.
             s.materials[1].texture.rawWidth = 1u << 31;
             s.materials[1].texture.rawHeight = 1u << 31;
             s.materials[1].texture.rawBgra.clear();
         }},
        {"no materials",
         [](SourceScene& s) {
             s.materials.clear();
             // The meshes go as well; otherwise their material numbers would be out of range and
             // the scene could be refused for that instead.
             s.meshes.clear();
         }},
        {"light of no kind",
         [](SourceScene& s) { s.lights[0].kind = interchange::SourceLight::Kind(9); }},
        {"unit of no length", [](SourceScene& s) { s.metresPerUnit = -1; }},
        {"unit shorter than a micrometre", [](SourceScene& s) { s.metresPerUnit = 1e-9; }},
        {"unit longer than 1000 km", [](SourceScene& s) { s.metresPerUnit = 1e7; }},
        {"unit not a number", [](SourceScene& s) { s.metresPerUnit = std::nan(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Built anew for each case, so that one damage does not add to the next.
        SourceScene scene = EveryField();
        c.damage(scene);
        ReadOutcome outcome{};
        SourceScene read;
        std::string reason;
        // The writer is expected to send damaged scenes as they are (Bytes checks that it
        // succeeds); refusing them is the parser's job.
        EXPECT_FALSE(ParseReadOutcome(Bytes(ReadOutcome::Scene, scene), outcome, read, reason));
        EXPECT_FALSE(reason.empty());
    }
}

TEST(SceneStreamTest, CountsBeyondTheStreamAreRefusedBeforeAnyAllocation) {
    // The first material's name length sits right after the start mark, the outcome and the
    // material count.
    std::vector<uint8_t> bytes = Bytes(ReadOutcome::Scene, EveryField());
    // Mark and outcome take 5 bytes and the material count 8 more, so 5 is the count and 13 the
    // first name's length.
    for (size_t at : {size_t{5}, size_t{13}}) {
        std::vector<uint8_t> absurd = bytes;
        // 2^63 - 1, more than a stream could hold; reserving room for it before comparing it with
        // the bytes left would throw instead of returning false.
        const uint64_t huge = ~uint64_t{0} / 2;
        // Copied with memcpy since offsets 5 and 13 are not aligned for a 64-bit number.
        memcpy(&absurd[at], &huge, sizeof huge);
        ReadOutcome outcome{};
        SourceScene read;
        std::string reason;
        EXPECT_FALSE(ParseReadOutcome(absurd, outcome, read, reason)) << at;
    }
}

}  // namespace

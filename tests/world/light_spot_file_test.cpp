// A spot light's cone in the light file: tagged in the record's reserved bytes after the radius
// tag, absent for a point light, refused (read as a point light) when the tag holds no cone.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "base/log.h"
#include "lights/light_file.h"
#include "lights/light_radius_tag.h"
#include "lights/light_spot_tag.h"
#include "lights_fixture.h"
#include "support/test_dir.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

using LightSpotFile = LightsTest;

// 4 letters and five floats, 24 bytes. Placed at byte 8 of the reserved area they run to byte 31,
// leaving 16 of the 48.
std::string SpotTagOf(float x, float y, float z, float inner, float outer) {
    const float values[5] = {x, y, z, inner, outer};
    return std::string("SPOT", 4) + Bytes(values, sizeof values);
}

std::string RadiusTagOf(float radius) {
    return std::string("RADI", 4) + Bytes(&radius, sizeof radius);
}

// The record with `radius` (8 bytes or none) and `spot` (from byte 8) in its reserved bytes.
LightFileRecord WithTags(LightFileRecord record, const std::string& radius,
                         const std::string& spot) {
    // Zeroed first, so an empty string leaves its place as zeros. `radius` must stay within 8
    // bytes, or the copy of `spot` below would overwrite its end.
    memset(record.reserved, 0, sizeof record.reserved);
    memcpy(record.reserved, radius.data(), radius.size());
    memcpy(record.reserved + kSpotTagOffset, spot.data(), spot.size());
    return record;
}

// Saves a plain light, a dynamic one with both radius and cone, and a static one with a cone
// alone, then checks the bytes and the lights loaded from them.
TEST_F(LightSpotFile, ConesSurviveARoundTripBesideRadiiAndAPointLightWritesTodaysBytes) {
    ASSERT_EQ(LightsInit(), 1);
    const float camera[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(CreateLightAtCamera(camera, i == 1), 1);
    Light& spot = *Lights()[1];
    // Inner 0 and outer 90 are the ends of the permitted angles, so this also shows that the
    // limits themselves survive saving and loading.
    spot.spot = SpotCone{true, {0.0f, -0.6f, 0.8f}, 0.0f, 90.0f};
    spot.radius = 2.5f;
    Lights()[2]->spot = SpotCone{true, {1.0f, 0.0f, 0.0f}, 15.5f, 30.0f};
    LightFileRecord point = MakeRecord(0, 1, 2, 3, 150);
    point.falloff = FalloffQuadratic;
    point.color[0] = point.color[1] = point.color[2] = 234;
    LightsCleanup();

    const std::string bytes = ReadFileBytes("data/demo.lit");
    ASSERT_EQ(bytes.size(), 11u + 84 * 3);
    EXPECT_EQ(bytes.substr(8, 84), Bytes(&point, sizeof point)) << "no cone, no tag";
    LightFileRecord dynamic = point;
    dynamic.isDynamic = 1;
    // 36 bytes of fields, 8 of radius tag, 24 of spot tag and 16 zeros add up to 84.
    EXPECT_EQ(bytes.substr(8 + 84, 84), Bytes(&dynamic, 36) + RadiusTagOf(2.5f) +
                                            SpotTagOf(0, -0.6f, 0.8f, 0, 90) +
                                            std::string(16, '\0'));
    // Without a radius, its 8 bytes stay zero and the cone does not move up: the spot tag is found
    // by its fixed offset, not by what comes before it.
    EXPECT_EQ(bytes.substr(8 + 168, 84), Bytes(&point, 36) + std::string(8, '\0') +
                                             SpotTagOf(1, 0, 0, 15.5f, 30) + std::string(16, '\0'));

    // A reader that knows nothing of cones reads the same lights, as point lights.
    const LightFileContents contents = ReadLightFileContents("data/demo.lit");
    EXPECT_EQ(contents.status, LightFileContents::Status::Read);
    ASSERT_EQ(contents.records.size(), 3u);
    EXPECT_EQ(contents.records[2].range, 150.0f);

    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    EXPECT_EQ(StopTestLog().find("spot"), std::string::npos);
    ASSERT_EQ(Lights().size(), 3u);
    EXPECT_FALSE(Lights()[0]->spot.on);
    const SpotCone& read = Lights()[1]->spot;
    EXPECT_TRUE(read.on);
    // Exact comparison works because the floats are stored as raw bits; -0.6f comes back as the
    // same float, with no decimal text in between.
    EXPECT_EQ(read.direction[1], -0.6f);
    EXPECT_EQ(read.direction[2], 0.8f);
    EXPECT_EQ(read.innerDegrees, 0.0f);
    EXPECT_EQ(read.outerDegrees, 90.0f);
    EXPECT_EQ(Lights()[1]->radius, 2.5f);
    EXPECT_EQ(Lights()[2]->spot.innerDegrees, 15.5f);
    EXPECT_EQ(Lights()[2]->spot.outerDegrees, 30.0f);
    EXPECT_EQ(Lights()[2]->radius, 0.0f);
}

// Puts each cone into the first of two records, loads the file, and saves it again. A usable cone
// must come back unchanged; a refused one costs the light its cone but not its place in the list,
// its range or its radius.
TEST_F(LightSpotFile, ReservedBytesGiveAConeOnlyBehindTheWholeTagWithUsableValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string radius, spot;  // the reserved bytes from 0 and from 8
        bool on;                   // read as a spot light
        const char* logged;        // the refusal, or "" for none
    };
    // The accepted rows mark the limits: inner may be 0 or equal to outer, and outer may reach 90.
    // Just outside them, 90.5, an outer of 0 and an inner of -1 are refused. A direction needs
    // finite parts that are not all zero, while its length is free. Some `logged` texts are
    // fragments of the line, as the first refused row already has it in full.
    const Case cases[] = {
        {"written before cones", "", "", false, ""},
        {"tagged", "", SpotTagOf(0, -1, 0, 10, 20), true, ""},
        {"beside a radius", RadiusTagOf(3), SpotTagOf(0, -1, 0, 10, 20), true, ""},
        {"a direction of any length", "", SpotTagOf(0, 0, -250, 10, 20), true, ""},
        {"inner 0, as glTF's default", "", SpotTagOf(1, 0, 0, 0, 45), true, ""},
        {"inner equal to outer", "", SpotTagOf(1, 0, 0, 30, 30), true, ""},
        {"a half space", "", SpotTagOf(1, 0, 0, 90, 90), true, ""},
        {"another tag", "", "SPOX" + SpotTagOf(0, -1, 0, 10, 20).substr(4), false, ""},
        {"the tag at the start", SpotTagOf(0, -1, 0, 10, 20).substr(0, 8), "", false, ""},
        {"zero direction", "", SpotTagOf(0, 0, 0, 10, 20), false,
         "demo.lit: light 1 has spot cone (0, 0, 0) from 10 to 20 degrees; read as a point "
         "light\n"},
        {"direction not a number", "", SpotTagOf(nan, -1, 0, 10, 20), false,
         "light 1 has spot cone (nan, -1, 0) from 10 to 20 degrees"},
        {"infinite direction", "", SpotTagOf(0, -inf, 0, 10, 20), false,
         "light 1 has spot cone (0, -inf, 0)"},
        {"inner beyond outer", "", SpotTagOf(0, -1, 0, 30, 20), false,
         "light 1 has spot cone (0, -1, 0) from 30 to 20 degrees"},
        {"negative inner", "", SpotTagOf(0, -1, 0, -1, 20), false, "from -1 to 20 degrees"},
        {"outer 0", "", SpotTagOf(0, -1, 0, 0, 0), false, "from 0 to 0 degrees"},
        {"wider than a half space", "", SpotTagOf(0, -1, 0, 10, 90.5f), false,
         "from 10 to 90.5 degrees"},
        {"angle not a number", "", SpotTagOf(0, -1, 0, nan, 20), false, "from nan to 20 degrees"},
        {"infinite angle", "", SpotTagOf(0, -1, 0, 10, inf), false, "from 10 to inf degrees"},
    };
    for (const Case& c : cases) {
        const LightFileRecord record = WithTags(MakeRecord(0, 1, 2, 3, 40), c.radius, c.spot);
        WriteFileBytes("data/demo.lit",
                       LightFileBytes(1, 2, {record, MakeRecord(1, 4, 5, 6, 50)}, "\x05\x06\x07"));
        StartTestLog();
        ASSERT_EQ(LightsInit(), 1) << c.what;
        const std::string log = StopTestLog();
        ASSERT_EQ(Lights().size(), 2u) << c.what << ": a refused cone keeps the light";
        EXPECT_EQ(Lights()[0]->spot.on, c.on) << c.what;
        EXPECT_EQ(Lights()[0]->range, 40.0f) << c.what;
        // The second record has no tags, so a cone here would have leaked over from the first.
        EXPECT_FALSE(Lights()[1]->spot.on) << c.what;
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
            // Checked apart from `logged`, since many of the fragments stop before the end of the
            // line.
            EXPECT_NE(log.find("read as a point light\n"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(log.find("spot"), std::string::npos) << c.what << ": " << log;
        }
        // Written back, the light keeps the cone it was read with and nothing else.
        LightsCleanup();
        // One case puts the start of a spot tag where the radius tag belongs. Those bytes are
        // neither a radius nor a cone, so they must be saved as zeros; a real radius tag is kept.
        // With an empty string substr gives an empty string, which does not match either.
        const std::string radius = c.radius.substr(0, 4) == "RADI" ? c.radius : "";
        // The cone is expected back byte for byte, so (0, 0, -250) must be saved with its length
        // of 250 and not as a unit vector.
        const LightFileRecord expected = WithTags(record, radius, c.on ? c.spot : "");
        EXPECT_EQ(ReadFileBytes("data/demo.lit").substr(8, 84), Bytes(&expected, sizeof expected))
            << c.what;
    }
}

}  // namespace

// A light's radius in the light file: tagged in the record's reserved bytes, absent for a
// point light, refused (read as a point light) when the tag holds no radius.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/log.h"
#include "lights/light_file.h"
#include "lights/light_radius_tag.h"
#include "lights_fixture.h"
#include "support/test_dir.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

using LightRadiusFile = LightsTest;

// The 48 reserved bytes of a record: `head` first, the rest zero.
LightFileRecord WithReserved(LightFileRecord record, const std::string& head) {
    // Zeroed before the copy, so bytes past `head` are known. `head` may hold embedded zeros and
    // must be no longer than the 48 reserved bytes, as its whole size is copied.
    memset(record.reserved, 0, sizeof record.reserved);
    memcpy(record.reserved, head.data(), head.size());
    return record;
}

// Four letters and the raw bytes of the float, 8 bytes in total. Copying the bits keeps NaN and
// infinity exactly as given.
std::string TagOf(float radius) {
    return std::string("RADI", 4) + Bytes(&radius, sizeof radius);
}

// Saves three lights through LightsCleanup, compares the file byte by byte, then loads it again.
// The first light keeps radius 0, and the other two cover an ordinary radius and the largest one,
// on a dynamic and a static light.
TEST_F(LightRadiusFile, RadiiSurviveARoundTripAndAPointLightWritesTodaysBytes) {
    ASSERT_EQ(LightsInit(), 1);
    const float camera[3] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(CreateLightAtCamera(camera, i == 1), 1);
    Lights()[1]->radius = 2.5f;
    Lights()[2]->radius = kMaximumLightRadius;
    // A record written before radii: the same light, every reserved byte zero.
    LightFileRecord point = MakeRecord(0, 1, 2, 3, 150);
    // MakeRecord fills in another falloff and colour than CreateLightAtCamera gives, so both are
    // set here to match a created light.
    point.falloff = FalloffQuadratic;
    point.color[0] = point.color[1] = point.color[2] = 234;
    LightsCleanup();

    const std::string bytes = ReadFileBytes("data/demo.lit");
    ASSERT_EQ(bytes.size(), 11u + 84 * 3);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x01\0\0\0\x03\0\0\0", 8)) << "version 1 stays";
    EXPECT_EQ(bytes.substr(8, 84), Bytes(&point, sizeof point));
    LightFileRecord dynamic = point;
    dynamic.isDynamic = 1;
    // 36 bytes of fields, 8 of tag and 40 zeros make up the 84 of a record. The dynamic flag sits
    // among the fields, so it is the one difference there from `point`.
    EXPECT_EQ(bytes.substr(8 + 84, 84), Bytes(&dynamic, 36) + TagOf(2.5f) + std::string(40, '\0'));
    EXPECT_EQ(bytes.substr(8 + 168, 84),
              Bytes(&point, 36) + TagOf(kMaximumLightRadius) + std::string(40, '\0'));

    // A reader that knows nothing of radii reads the same lights.
    const LightFileContents contents = ReadLightFileContents("data/demo.lit");
    EXPECT_EQ(contents.status, LightFileContents::Status::Read);
    ASSERT_EQ(contents.records.size(), 3u);
    EXPECT_EQ(contents.records[1].range, 150.0f);
    EXPECT_TRUE(contents.hasAmbient);

    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    // A valid radius is read silently; the word turns up in the log when one is refused.
    EXPECT_EQ(StopTestLog().find("radius"), std::string::npos);
    ASSERT_EQ(Lights().size(), 3u);
    EXPECT_EQ(Lights()[0]->radius, 0.0f);
    EXPECT_EQ(Lights()[1]->radius, 2.5f);
    EXPECT_EQ(Lights()[2]->radius, kMaximumLightRadius);
    EXPECT_EQ(Lights()[1]->range, 150.0f);
}

// Runs each case through a whole cycle: write a two-light file, load it, check lights and log,
// save, and compare the first record with what should remain of it.
TEST_F(LightRadiusFile, ReservedBytesGiveARadiusOnlyBehindTheWholeTag) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string reserved;  // the head of the reserved bytes
        float radius;          // as read
        const char* logged;    // the refusal, or "" for none
    };
    // Fills the reserved bytes to the last one, with no tag anywhere in them.
    const std::string noise(48, '\xAB');
    // The near-miss tags mostly carry infinity on purpose: if one were taken for the real tag, the
    // radius would be refused and logged, and the empty `logged` would catch it. Tagged zero is
    // valid but means the same as no tag. The log counts lights from 1, so the first record is
    // light 1.
    const Case cases[] = {
        {"written before radii", "", 0.0f, ""},
        {"tagged", TagOf(7.25f), 7.25f, ""},
        {"tagged, other bytes after it", TagOf(3.0f) + std::string(40, '\x5A'), 3.0f, ""},
        {"the largest radius", TagOf(kMaximumLightRadius), kMaximumLightRadius, ""},
        {"tagged zero", TagOf(0.0f), 0.0f, ""},
        {"other bytes", noise, 0.0f, ""},
        {"another tag", "RADX" + Bytes(&infinity, 4), 0.0f, ""},
        {"part of the tag", std::string("RAD\0", 4) + Bytes(&infinity, 4), 0.0f, ""},
        {"the tag one byte late", std::string(1, '\0') + TagOf(5.0f), 0.0f, ""},
        {"lower-case tag", "radi" + Bytes(&infinity, 4), 0.0f, ""},
        {"not a number", TagOf(nan), 0.0f, "demo.lit: light 1 has radius nan; read as a point light\n"},
        {"negative", TagOf(-1.5f), 0.0f, "demo.lit: light 1 has radius -1.5; read as a point light\n"},
        {"infinite", TagOf(infinity), 0.0f, "demo.lit: light 1 has radius inf; read as a point light\n"},
        {"minus infinity", TagOf(-infinity), 0.0f,
         "demo.lit: light 1 has radius -inf; read as a point light\n"},
        {"beyond the largest", TagOf(1000.5f), 0.0f,
         "demo.lit: light 1 has radius 1000.5; read as a point light\n"},
        {"absurd", TagOf(1e30f), 0.0f, "demo.lit: light 1 has radius 1e+30; read as a point light\n"},
    };
    for (const Case& c : cases) {
        const LightFileRecord record = WithReserved(MakeRecord(0, 1, 2, 3, 40), c.reserved);
        // Follows the tested record, so its radius of 0 and the ambient colour after it show that
        // odd reserved bytes do not shift or leak into what is read next.
        const LightFileRecord second = MakeRecord(1, 4, 5, 6, 50);
        WriteFileBytes("data/demo.lit", LightFileBytes(1, 2, {record, second}, "\x05\x06\x07"));
        StartTestLog();
        ASSERT_EQ(LightsInit(), 1) << c.what;
        const std::string log = StopTestLog();
        ASSERT_EQ(Lights().size(), 2u) << c.what << ": a refused radius keeps the light";
        EXPECT_EQ(Lights()[0]->radius, c.radius) << c.what;
        EXPECT_EQ(Lights()[0]->range, 40.0f) << c.what;
        EXPECT_EQ(Lights()[1]->radius, 0.0f) << c.what;
        EXPECT_EQ(ambientColor[0], 5) << c.what;
        if (*c.logged) {
            // The refusal has to come straight after the line that announces the two lights, which
            // ties it to the reading of the records.
            EXPECT_NE(log.find(std::string("Reading 2 lights from <demo.lit>\n\n") + c.logged),
                      std::string::npos)
                << c.what << ": " << log;
        } else {
            EXPECT_EQ(log.find("radius"), std::string::npos) << c.what << ": " << log;
        }
        // Written back, the light has the radius it was read with and nothing else.
        LightsCleanup();
        // Built from the record as written, with the reserved bytes replaced. For 3.0 followed by
        // 40 bytes of 0x5A, the saved record holds the 8-byte tag and 40 zeros: stray bytes are
        // not carried over. A refused or zero radius leaves no tag.
        const LightFileRecord expected =
            WithReserved(record, c.radius != 0.0f ? TagOf(c.radius) : std::string());
        EXPECT_EQ(ReadFileBytes("data/demo.lit").substr(8, 84), Bytes(&expected, sizeof expected))
            << c.what;
    }
}

TEST_F(LightRadiusFile, ARecordCutInsideItsTagIsLeftOutLikeAnyCutRecord) {
    const LightFileRecord whole = WithReserved(MakeRecord(0, 1, 2, 3, 40), TagOf(4.0f));
    const LightFileRecord cut = WithReserved(MakeRecord(0, 7, 8, 9, 40), TagOf(6.0f));
    // 38 bytes are the 36 of fields and the first two letters of the tag. The header still
    // promises 2 records, so the reader has to stop on the bytes that are there, not on the count.
    WriteFileBytes("data/demo.lit", LightFileBytes(1, 2, {whole}, Bytes(&cut, 38)));
    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    const std::string log = StopTestLog();
    ASSERT_EQ(Lights().size(), 1u);
    EXPECT_EQ(Lights()[0]->radius, 4.0f);
    EXPECT_NE(log.find("demo.lit ends after 1 of 2 lights\n"), std::string::npos) << log;
}

}  // namespace

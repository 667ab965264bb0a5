// A sun in the light file: tagged in the record's last reserved bytes after the radius and spot
// tags, absent for any other light, refused (read as a point light with one log line) when the
// tag holds no sun, when the spot tag is there too, or on a dynamic light.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "base/log.h"
#include "lights/light_file.h"
#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"
#include "lights_fixture.h"
#include "support/test_dir.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

using LightSunFile = LightsTest;

// 4 letters and three floats, 16 bytes. From byte 32 they fill the reserved area exactly to its
// end at 48.
std::string SunTagOf(float azimuth, float elevation, float diameter) {
    const float values[3] = {azimuth, elevation, diameter};
    return std::string("SUNL", 4) + Bytes(values, sizeof values);
}

// 24 bytes, so from byte 8 it ends at byte 31, right before the sun tag; both can be present
// without overlapping.
std::string SpotTagOf(float x, float y, float z, float inner, float outer) {
    const float values[5] = {x, y, z, inner, outer};
    return std::string("SPOT", 4) + Bytes(values, sizeof values);
}

// The record with `spot` (from byte 8) and `sun` (from byte 32) in its reserved bytes.
LightFileRecord WithTags(LightFileRecord record, const std::string& spot, const std::string& sun) {
    // Zeroed first, so bytes 0 to 7, where a radius tag would go, and the place of an empty
    // argument hold zeros.
    memset(record.reserved, 0, sizeof record.reserved);
    memcpy(record.reserved + kSpotTagOffset, spot.data(), spot.size());
    memcpy(record.reserved + kSunTagOffset, sun.data(), sun.size());
    return record;
}

// Saves a plain light and a sun made from the same position, checks both records byte by byte,
// then loads them again. Both lights are static, as a sun on a dynamic light is refused on
// reading.
TEST_F(LightSunFile, SunsSurviveARoundTripAndOtherLightsWriteTodaysBytes) {
    ASSERT_EQ(LightsInit(), 1);
    const float camera[3] = {1, 2, 3};
    for (int i = 0; i < 2; ++i) ASSERT_EQ(CreateLightAtCamera(camera, 0), 1);
    Lights()[1]->sun = SunDisc{true, 30.5f, -60.0f, 0.53f};
    LightFileRecord point = MakeRecord(0, 1, 2, 3, 150);
    point.falloff = FalloffQuadratic;
    point.color[0] = point.color[1] = point.color[2] = 234;
    LightsCleanup();

    const std::string bytes = ReadFileBytes("data/demo.lit");
    ASSERT_EQ(bytes.size(), 11u + 84 * 2);
    EXPECT_EQ(bytes.substr(8, 84), Bytes(&point, sizeof point)) << "no sun, no tag";
    // 36 bytes of fields, 32 zeros over the radius and spot places, and 16 of sun tag make 84. The
    // remaining fields equal those of the plain light: turning the sun on changes nothing outside
    // its tag.
    EXPECT_EQ(bytes.substr(8 + 84, 84),
              Bytes(&point, 36) + std::string(32, '\0') + SunTagOf(30.5f, -60, 0.53f));

    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    EXPECT_EQ(StopTestLog().find("sun"), std::string::npos);
    ASSERT_EQ(Lights().size(), 2u);
    EXPECT_FALSE(Lights()[0]->sun.on);
    const SunDisc& read = Lights()[1]->sun;
    EXPECT_TRUE(read.on);
    EXPECT_EQ(read.azimuthDegrees, 30.5f);
    EXPECT_EQ(read.elevationDegrees, -60.0f);
    EXPECT_EQ(read.diameterDegrees, 0.53f);
    EXPECT_FALSE(Lights()[1]->spot.on);
}

// Loads each combination of spot and sun tag in the first of two records, then saves and compares.
// A refusal turns off the sun, and with both tags the cone as well, while the light itself stays.
TEST_F(LightSunFile, ReservedBytesGiveASunOnlyBehindTheWholeTagWithUsableValuesOnAStaticLight) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::string spot, sun;  // the reserved bytes from 8 and from 32
        uint32_t isDynamic;
        bool sunOn, spotOn;  // read as a sun, as a spot
        const char* logged;  // the refusal, or "" for none
    };
    const std::string spot = SpotTagOf(0, -1, 0, 10, 20);
    // Accepted rows reach the limits: elevation -90 and 90, azimuth -360, diameter 0 and 10; 361,
    // -91, 10.5 and -1 fall outside. With both tags present the conflict is reported even when the
    // azimuth is NaN, so it takes precedence over the check of the values. A dynamic light is
    // refused although its sun has usable values.
    const Case cases[] = {
        {"written before suns", "", "", 0, false, false, ""},
        {"tagged", "", SunTagOf(10, -45, 2), 0, true, false, ""},
        {"straight down, a point-sized disc", "", SunTagOf(0, -90, 0), 0, true, false, ""},
        {"the widest disc, from below", "", SunTagOf(-360, 90, 10), 0, true, false, ""},
        {"another tag", "", "SUNX" + SunTagOf(10, -45, 2).substr(4), 0, false, false, ""},
        {"a spot stays a spot", spot, "", 0, false, true, ""},
        {"both tags", spot, SunTagOf(10, -45, 2), 0, false, false,
         "demo.lit: light 1 has both a spot cone and a sun; read as a point light\n"},
        {"both tags, the sun's values unusable", spot, SunTagOf(nan, -45, 2), 0, false, false,
         "light 1 has both a spot cone and a sun"},
        {"dynamic", "", SunTagOf(10, -45, 2), 1, false, false,
         "demo.lit: light 1 is a dynamic sun; a sun is static only; read as a point light\n"},
        {"disc too wide", "", SunTagOf(10, -45, 10.5f), 0, false, false,
         "demo.lit: light 1 has sun azimuth 10, elevation -45, diameter 10.5 degrees; read as a "
         "point light\n"},
        {"negative disc", "", SunTagOf(10, -45, -1), 0, false, false, "diameter -1 degrees"},
        {"elevation past straight down", "", SunTagOf(10, -91, 1), 0, false, false,
         "elevation -91"},
        {"azimuth past a turn", "", SunTagOf(361, -45, 1), 0, false, false, "azimuth 361"},
        {"azimuth not a number", "", SunTagOf(nan, -45, 1), 0, false, false, "azimuth nan"},
        {"infinite elevation", "", SunTagOf(0, -inf, 1), 0, false, false, "elevation -inf"},
        {"disc not a number", "", SunTagOf(0, -45, nan), 0, false, false, "diameter nan"},
    };
    for (const Case& c : cases) {
        LightFileRecord record = WithTags(MakeRecord(0, 1, 2, 3, 40), c.spot, c.sun);
        // Set on the record itself, which `expected` is later copied from, so the saved light must
        // still be dynamic after its sun was refused.
        record.isDynamic = c.isDynamic;
        WriteFileBytes("data/demo.lit",
                       LightFileBytes(1, 2, {record, MakeRecord(0, 4, 5, 6, 50)}, "\x05\x06\x07"));
        StartTestLog();
        ASSERT_EQ(LightsInit(), 1) << c.what;
        const std::string log = StopTestLog();
        ASSERT_EQ(Lights().size(), 2u) << c.what << ": a refused sun keeps the light";
        EXPECT_EQ(Lights()[0]->sun.on, c.sunOn) << c.what;
        EXPECT_EQ(Lights()[0]->spot.on, c.spotOn) << c.what;
        EXPECT_EQ(Lights()[0]->range, 40.0f) << c.what;
        EXPECT_FALSE(Lights()[1]->sun.on) << c.what;
        if (*c.logged) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << ": " << log;
            // The first and the last occurrence being at the same place means the text is there
            // once. A light with two tags must not be reported a second time for its unusable sun
            // values.
            EXPECT_EQ(log.find("read as a point light\n"), log.rfind("read as a point light\n"))
                << c.what << ": one line: " << log;
        } else {
            EXPECT_EQ(log.find("point light"), std::string::npos) << c.what << ": " << log;
        }
        // Written back, the light keeps the sun or cone it was read with and nothing else.
        LightsCleanup();
        // With both tags, spotOn and sunOn are false, so neither tag is written back and the
        // reserved bytes become zeros. In the next load such a light is a plain point light with
        // nothing left to refuse.
        LightFileRecord expected = WithTags(record, c.spotOn ? c.spot : "", c.sunOn ? c.sun : "");
        EXPECT_EQ(ReadFileBytes("data/demo.lit").substr(8, 84), Bytes(&expected, sizeof expected))
            << c.what;
    }
}

// Turns a direction into azimuth and elevation with SunAlong and back with SunDirection. The way
// back gives a unit vector, so the length of the input is lost and the comparison is with the
// normalised direction.
TEST(SunTag, ADirectionBecomesAnglesThatGiveItBack) {
    // The first points straight down, where azimuth has no bearing on the result; the last has a
    // positive z, so its elevation has the opposite sign to the others.
    const float directions[][3] = {{0, 0, -1}, {1, 0, -1}, {-3, 4, -5}, {0, -2, 0.5f}};
    for (const auto& d : directions) {
        const SunDisc sun = SunAlong(d, 1.5f);
        EXPECT_TRUE(IsSunDisc(sun));
        EXPECT_EQ(sun.diameterDegrees, 1.5f);
        double back[3];
        SunDirection(sun, back);
        // For (-3, 4, -5) the length is sqrt(50), about 7.071, so `back` should be near (-0.424,
        // 0.566, -0.707).
        const double length = std::sqrt(double{d[0]} * d[0] + double{d[1]} * d[1] + d[2] * d[2]);
        // The tolerance leaves room for rounding in the angles, which SunDisc holds in degrees.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(back[a], d[a] / length, 1e-6) << a;
    }
}

}  // namespace

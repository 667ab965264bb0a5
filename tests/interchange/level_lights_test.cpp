/*
 * Checks how PlaceLevelLights turns a source's lights into light file records for a level with
 * known bounds. An empty list must yield one daylight sun, and each given light must yield one
 * static-range record at the same index. Besides the records, the function appends notes for the
 * user, and the tests check both which lights are noted and what the text says. Sun settings are
 * read back out of a record with ReadRecordSun rather than from plain fields.
 */
#include "interchange/level_lights.h"

#include "interchange/level_daylight.h"
#include "lights/light_sun_tag.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using interchange::PlaceLevelLights;
using interchange::SourceLight;

// A level from (0, 0, 0) to (100, 20, 50).
const std::array<float, 6> kBounds = {0, 0, 0, 100, 20, 50};

// Whether every corner of the level lies within the light's range.
bool ReachesEveryCorner(const LightFileRecord& light) {
    // Bit a of the corner number picks the upper or lower bound on axis a: corner 5 is binary 101,
    // so it takes high x, low y and high z, which is (100, 0, 50).
    for (int corner = 0; corner < 8; ++corner) {
        double squared = 0;
        for (int a = 0; a < 3; ++a) {
            const double d = (corner >> a & 1 ? kBounds[3 + a] : kBounds[a]) - light.position[a];
            squared += d * d;
        }
        if (std::sqrt(squared) > light.range) return false;
    }
    return true;
}

// The daylight's sun: 50 degrees up at azimuth 150, so shining along azimuth -30 and down; its
// marker back along that from the middle, above the level, reaching it all as a point light
// there would.
TEST(LevelLightsTest, ALevelWithoutLightsGetsTheDaylightSun) {
    std::vector<std::string> notes;
    const auto lights = PlaceLevelLights({}, kBounds, notes);
    ASSERT_EQ(lights.size(), 1u);
    const RecordSun sun = ReadRecordSun(lights[0]);
    ASSERT_TRUE(sun.disc.on);
    EXPECT_FLOAT_EQ(sun.disc.elevationDegrees, -interchange::kDaylightSunElevationDegrees);
    EXPECT_FLOAT_EQ(sun.disc.azimuthDegrees, interchange::kDaylightSunAzimuthDegrees - 180);
    EXPECT_FLOAT_EQ(sun.disc.diameterDegrees, interchange::kDaylightSunDiameterDegrees);
    // Records store colour as blue, green, red, so the index runs backwards against the RGB
    // constant.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(lights[0].color[2 - c], interchange::kDaylightSunRgb[c]);
    double along[3];
    SunDirection(sun.disc, along);
    const double centre[3] = {50, 10, 25};
    const double back[3] = {lights[0].position[0] - centre[0], lights[0].position[1] - centre[1],
                            lights[0].position[2] - centre[2]};
    // Equal cross products mean the horizontal parts of the two vectors are parallel; the negative
    // dot product below then shows that they point opposite ways, as a marker placed against the
    // light's travel must.
    EXPECT_NEAR(back[0] * along[2], back[2] * along[0], 1e-3) << "back along its direction";
    EXPECT_LT(back[0] * along[0] + back[2] * along[2], 0);
    EXPECT_GT(lights[0].position[1], 20) << "above the level";
    EXPECT_TRUE(ReachesEveryCorner(lights[0]));
    EXPECT_EQ(lights[0].isDynamic, 0u);
    ASSERT_EQ(notes.size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // that leaves the marker's coordinates open.
    EXPECT_EQ(notes[0].rfind("the source has no lights; the level is lit by a sky and a sun 50 "
                             "degrees up at azimuth 150, its marker at (",
                             0),
              0u)
        << notes[0];
}

TEST(LevelLightsTest, SourceLightsBecomeStaticPointLights) {
    struct Case {
        const char* label;
        SourceLight light;
        bool noted;
    };
    SourceLight point, spot, sun, blinding;
    point = {SourceLight::Kind::Point, "bulb", {10, 5, 10}, {0, 0, 1}, {1, 0.5f, 0}};
    // No cone angles are set here, and the light is expected to be noted.
    spot = {SourceLight::Kind::Spot, "torch", {90, 10, 40}, {0, -1, 0}, {1, 1, 1}};
    sun = {SourceLight::Kind::Directional, "sun", {0, 0, 0}, {0, -1, 0}, {1, 1, 1}};
    blinding = {SourceLight::Kind::Point, "flood", {50, 10, 25}, {0, 0, 1}, {800, 400, 0}};
    const Case cases[] = {{"point", point, false},
                          {"spot", spot, true},
                          {"directional", sun, true},
                          {"photometric", blinding, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> notes;
        const auto lights = PlaceLevelLights({c.light}, kBounds, notes);
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_TRUE(ReachesEveryCorner(lights[0]));
        EXPECT_EQ(notes.size(), c.noted ? 1u : 0u);
        if (c.noted) {
            EXPECT_NE(notes[0].find(c.light.name), std::string::npos) << notes[0];
        }
    }
    std::vector<std::string> notes;
    const auto placed = PlaceLevelLights({point, sun, blinding}, kBounds, notes);
    // Records keep the order of the input: 0 is the bulb, 1 the sun, 2 the flood.
    EXPECT_FLOAT_EQ(placed[0].position[0], 10);
    EXPECT_EQ(placed[0].color[2], 255) << "red";
    // Half intensity is 0.5 * 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(placed[0].color[1], 128) << "green";
    EXPECT_EQ(placed[0].color[0], 0) << "blue";
    EXPECT_GT(placed[1].position[1], 20) << "the sun shines down from above the level";
    // Colours above 1 are scaled by their largest channel instead of being clipped one by one:
    // (800, 400, 0) becomes (1, 0.5, 0). Clipping would turn both red and green into 255.
    EXPECT_EQ(placed[2].color[2], 255) << "a bright source keeps its hue";
    EXPECT_EQ(placed[2].color[1], 128);
}

}  // namespace

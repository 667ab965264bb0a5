// The import's directional lights become suns shining along their direction, placed back along
// it above the level for their marker; one without a usable direction stays a point light.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "interchange/level_lights.h"
#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"

namespace {

using interchange::PlaceLevelLights;
using interchange::SourceLight;

// Low corner (0, 0, 0), then high corner (100, 20, 50).
constexpr std::array<float, 6> kBounds = {0, 0, 0, 100, 20, 50};

// Every case yields one record and one note, whether or not the direction is usable; the note's
// wording tells the outcomes apart.
TEST(LevelSunLightsTest, ADirectionalLightBecomesASunAlongItsDirection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float direction[3];
        bool sun;
        const char* note;
    };
    // Length does not matter, and a light shining upwards still counts as a sun. Only a direction
    // that cannot be normalised, such as zero or one holding NaN, falls back to a point light.
    const Case cases[] = {
        {"straight down", {0, -1, 0}, true, "directional light 'sun' becomes a sun"},
        {"slanted, any length", {3, -4, 0}, true, "becomes a sun, its marker at"},
        {"from below", {0, 2, -2}, true, "becomes a sun"},
        {"zero",
         {0, 0, 0},
         false,
         "directional light 'sun' has no usable direction and becomes a point light"},
        {"not a number", {nan, -1, 0}, false, "has no usable direction"},
    };
    for (const Case& c : cases) {
        SourceLight light{SourceLight::Kind::Directional,
                          "sun",
                          {0, 0, 0},
                          {c.direction[0], c.direction[1], c.direction[2]},
                          {1, 1, 1}};
        std::vector<std::string> notes;
        const auto records = PlaceLevelLights({light}, kBounds, notes);
        ASSERT_EQ(records.size(), 1u) << c.what;
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_NE(notes[0].find(c.note), std::string::npos) << c.what << ": " << notes[0];
        EXPECT_EQ(records[0].isDynamic, 0u) << c.what;
        EXPECT_FALSE(ReadRecordSpot(records[0]).cone.on) << c.what;
        const RecordSun read = ReadRecordSun(records[0]);
        EXPECT_FALSE(read.refused) << c.what;
        EXPECT_EQ(read.disc.on, c.sun) << c.what;
        // Without a sun there is no direction to compare, and dividing by a zero or NaN length
        // would be meaningless.
        if (!c.sun) continue;
        // These lights give no angular size, so the sun gets none, unlike the daylight sun with
        // its own diameter.
        EXPECT_EQ(read.disc.diameterDegrees, 0.0f) << c.what;
        double along[3];
        // Compares vectors instead of angles because straight down has no single azimuth: at
        // elevation -90 each azimuth gives the same direction.
        SunDirection(read.disc, along);
        const double length =
            std::hypot(double{c.direction[0]}, double{c.direction[1]}, double{c.direction[2]});
        // The stored direction is the normalised source direction, so (3, -4, 0) must come back as
        // (0.6, -0.8, 0); the tolerance absorbs the rounding of the trip through angles.
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(along[a], c.direction[a] / length, 1e-6) << c.what;
    }
}

}  // namespace

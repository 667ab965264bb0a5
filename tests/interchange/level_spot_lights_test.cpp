// A source's spot lights in the level's light file: the cone kept behind its tag, made usable
// where it can be, and the light placed as a point light with a note where it cannot.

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

// The spots under test sit inside these bounds, low corner first, then high corner.
const std::array<float, 6> kBounds = {0, 0, 0, 100, 20, 50};

// Each case sends one spot through PlaceLevelLights and reads the cone back with ReadRecordSpot.
// Angles that are merely out of range are pulled into range, while a direction or angle that gives
// no meaningful cone drops the cone but still leaves one light.
TEST(LevelSpotLightsTest, ASpotKeepsItsConeWhereItCanAndIsNotedWhereItCannot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* label;
        float direction[3];
        float inner, outer;
        bool kept;
        float keptInner, keptOuter;
    };
    // Outer angles are capped at 90 and inner ones held between 0 and the outer: 100/120 becomes
    // 90/90, 40/30 becomes 30/30. An infinite outer angle can be capped, but NaN has no nearest
    // valid value, and an outer angle of 0 encloses nothing.
    const Case cases[] = {
        {"as given", {0, -2, 0}, 15, 30, true, 15, 30},
        {"eased from the axis", {3, 0, 4}, 0, 45, true, 0, 45},
        {"wider than a half space", {0, -1, 0}, 100, 120, true, 90, 90},
        {"inner beyond outer", {0, -1, 0}, 40, 30, true, 30, 30},
        {"negative inner", {0, -1, 0}, -5, 30, true, 0, 30},
        {"infinite outer", {0, -1, 0}, 10, inf, true, 10, 90},
        {"zero direction", {0, 0, 0}, 15, 30, false, 0, 0},
        {"direction not a number", {nan, -1, 0}, 15, 30, false, 0, 0},
        {"infinite direction", {0, -inf, 0}, 15, 30, false, 0, 0},
        {"inner not a number", {0, -1, 0}, nan, 30, false, 0, 0},
        {"outer not a number", {0, -1, 0}, 15, nan, false, 0, 0},
        {"closed", {0, -1, 0}, 0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SourceLight spot{SourceLight::Kind::Spot, "torch", {90, 10, 40}, {}, {1, 1, 1}};
        std::copy(c.direction, c.direction + 3, spot.direction);
        spot.innerConeDegrees = c.inner;
        spot.outerConeDegrees = c.outer;
        std::vector<std::string> notes;
        const auto lights = PlaceLevelLights({spot}, kBounds, notes);
        ASSERT_EQ(lights.size(), 1u);
        EXPECT_FLOAT_EQ(lights[0].position[0], 90);
        const RecordSpot read = ReadRecordSpot(lights[0]);
        // Holds for the dropped cones as well: they are left out of the record, not written as a
        // tag the reader would refuse.
        EXPECT_FALSE(read.refused);
        EXPECT_EQ(read.cone.on, c.kept);
        if (c.kept) {
            // The message is evaluated only when the check fails, so notes[0] is not touched while
            // the list is empty.
            EXPECT_TRUE(notes.empty()) << notes[0];
            const float* d = read.cone.direction;
            EXPECT_NEAR(std::hypot(d[0], d[1], d[2]), 1.0, 1e-6) << "made unit";
            const double length = std::hypot(c.direction[0], c.direction[1], c.direction[2]);
            // The direction is scaled to unit length without turning it: (3, 0, 4) has length 5
            // and reads back as (0.6, 0, 0.8).
            for (int a = 0; a < 3; ++a) EXPECT_FLOAT_EQ(d[a], c.direction[a] / length) << a;
            EXPECT_EQ(read.cone.innerDegrees, c.keptInner);
            EXPECT_EQ(read.cone.outerDegrees, c.keptOuter);
        } else {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0],
                      "spot light 'torch' has no usable cone and becomes a point light at its "
                      "position (90, 10, 40)");
            // The cone's tag lives in the reserved bytes, so all zeros proves that no part of it
            // was left behind.
            for (uint8_t byte : lights[0].reserved) EXPECT_EQ(byte, 0) << "a plain point light";
        }
    }
}

// Only the light's kind may decide whether a cone is written, even when a light points somewhere.
TEST(LevelSpotLightsTest, PointAndDirectionalLightsGetNoCone) {
    const SourceLight point{
        SourceLight::Kind::Point, "bulb", {10, 5, 10}, {0, -1, 0}, {1, 1, 1}, 0, 10, 20};
    const SourceLight sun{
        SourceLight::Kind::Directional, "sun", {0, 0, 0}, {0, -1, 0}, {1, 1, 1}, 0, 10, 20};
    std::vector<std::string> notes;
    const auto records = PlaceLevelLights({point, sun}, kBounds, notes);
    ASSERT_EQ(records.size(), 2u);
    for (uint8_t byte : records[0].reserved) EXPECT_EQ(byte, 0);
    // The directional light is a sun (level_sun_lights_test.cpp): no cone beside it.
    EXPECT_FALSE(ReadRecordSpot(records[1]).cone.on);
    // The sun's own tag starts at kSunTagOffset, so only the bytes before it must be zero.
    for (size_t i = 0; i < kSunTagOffset; ++i) EXPECT_EQ(records[1].reserved[i], 0) << i;
}

}  // namespace

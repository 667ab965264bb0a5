#include "interchange/level_lights.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using interchange::PlaceLevelLights;
using interchange::SourceLight;

// A level from (0, 0, 0) to (100, 20, 50).
const std::array<float, 6> kBounds = {0, 0, 0, 100, 20, 50};

// Whether every corner of the level lies within the light's range.
bool ReachesEveryCorner(const LightFileRecord& light) {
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

TEST(LevelLightsTest, ALevelWithoutLightsGetsOneAboveItsMiddle) {
    std::vector<std::string> notes;
    const auto lights = PlaceLevelLights({}, kBounds, notes);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_FLOAT_EQ(lights[0].position[0], 50);
    EXPECT_GT(lights[0].position[1], 20);
    EXPECT_FLOAT_EQ(lights[0].position[2], 25);
    EXPECT_TRUE(ReachesEveryCorner(lights[0]));
    EXPECT_LT(lights[0].range, 500) << "sized to the level, not unbounded";
    EXPECT_FLOAT_EQ(lights[0].rangeSquared, lights[0].range * lights[0].range);
    EXPECT_EQ(lights[0].isDynamic, 0u);
    EXPECT_EQ(notes.size(), 1u);
}

TEST(LevelLightsTest, SourceLightsBecomeStaticPointLights) {
    struct Case {
        const char* label;
        SourceLight light;
        bool noted;
    };
    SourceLight point, spot, sun, blinding;
    point = {SourceLight::Kind::Point, "bulb", {10, 5, 10}, {0, 0, 1}, {1, 0.5f, 0}};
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
    EXPECT_FLOAT_EQ(placed[0].position[0], 10);
    EXPECT_EQ(placed[0].color[2], 255) << "red";
    EXPECT_EQ(placed[0].color[1], 128) << "green";
    EXPECT_EQ(placed[0].color[0], 0) << "blue";
    EXPECT_GT(placed[1].position[1], 20) << "the sun shines down from above the level";
    EXPECT_EQ(placed[2].color[2], 255) << "a bright source keeps its hue";
    EXPECT_EQ(placed[2].color[1], 128);
}

}  // namespace

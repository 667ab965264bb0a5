// The bars of the bake settings dialog: where each option's value sits on its bar, and back.

#include "editing/option_bar.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An unknown key fails the test but still returns the first option, so the caller has a valid
// reference and runs on to report its other checks.
const BakeQualityOption& Option(const char* key) {
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        if (std::string(option.key) == key) return option;
    }
    ADD_FAILURE() << key;
    return BakeQualityOptions()[0];
}

TEST(OptionBar, EveryPositionHoldsAValueTheOptionTakesAndComesBackToItself) {
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        if (option.colour) continue;  // set with the colour chooser, not a bar
        SCOPED_TRACE(option.key);
        // A scroll message carries the thumb's place in 16 bits.
        EXPECT_LE(BarMaximum(option), 65535);
        EXPECT_EQ(BarValue(option, BarMinimum(option)), option.minimum);
        EXPECT_EQ(BarValue(option, BarMaximum(option)), option.maximum);
        // Lies below the values on these bars, so the first position passes the check that values
        // rise strictly.
        float before = -1;
        for (int32_t position = BarMinimum(option); position <= BarMaximum(option); ++position) {
            const float value = BarValue(option, position);
            float read = -1;
            // The value must survive being written as text and read again without changing a bit,
            // hence the exact comparison after it. ASSERT stops here because read holds nothing
            // useful when parsing fails.
            ASSERT_TRUE(ReadOptionValue(ShortestNumberText(value), option, read)) << position;
            EXPECT_EQ(read, value) << position;
            EXPECT_GT(value, before) << position;
            EXPECT_EQ(BarPosition(option, value), position) << value;
            before = value;
        }
    }
}

TEST(OptionBar, StepsAreExactAndValuesBetweenThemGoToTheNearest) {
    const BakeQualityOption& scale = Option("bounce_scale");
    for (int32_t position = 0; position <= 40; ++position) {
        EXPECT_EQ(BarValue(scale, position), static_cast<float>(position) / 20.0f) << position;
    }
    const BakeQualityOption& ao = Option("ao_distance");
    // The step grows along the bar: 1 up to 500, then 10 up to 5000, then 100. Position 950 is 500
    // + 450 x 10 = 5000, and position 1900 is 5000 + 950 x 100 = 100000.
    const std::pair<int32_t, float> aoSteps[] = {
        {0, 0}, {1, 1}, {500, 500}, {501, 510}, {950, 5000}, {951, 5100}, {1900, 100000}};
    for (const auto& [position, value] : aoSteps) {
        EXPECT_EQ(BarValue(ao, position), value) << position;
    }
    // 504 is nearer to 500 than to 510, and 506 the other way round. 12345 goes to 12300, which is
    // 73 steps of 100 past position 950, so 1023. Values off either end stop at that end.
    const std::pair<float, int32_t> nearest[] = {
        {12.4f, 12}, {12.6f, 13}, {504, 500}, {506, 501}, {12345, 1023}, {-3, 0}, {1e6f, 1900}};
    for (const auto& [value, position] : nearest) {
        EXPECT_EQ(BarPosition(ao, value), position) << value;
    }
    EXPECT_EQ(BarPosition(Option("shadow_samples"), 0), 1) << "below the end: the end";
    EXPECT_EQ(BarPosition(Option("texel_samples"), 1000), 64);
}

}  // namespace

// The named quality presets: the default one is every option's default, each sets only its
// options, within their limits, and each buys at least what the one before it buys.

#include "lightmap/bake_quality_presets.h"

#include <gtest/gtest.h>

#include <string>

#include "lightmap/bake_quality_options.h"

namespace {

TEST(BakeQualityPresets, TheDefaultIsTheDefaultsAndEachBuysAtLeastTheOneBefore) {
    const BakeQualityPreset& medium = DefaultBakeQualityPreset();
    EXPECT_STREQ(medium.name, "medium");
    EXPECT_EQ(FindBakeQualityPreset("medium"), &medium);
    EXPECT_EQ(FindBakeQualityPreset("Medium"), nullptr);
    EXPECT_EQ(FindBakeQualityPreset(""), nullptr);
    size_t setByPreset = 0;
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        SCOPED_TRACE(option.key);
        setByPreset += option.setByPreset;
        EXPECT_TRUE(SameOptionValue(medium.quality, BakeQuality(), option));
        const BakeQualityPreset* before = nullptr;
        for (const BakeQualityPreset& preset : BakeQualityPresets()) {
            SCOPED_TRACE(preset.name);
            EXPECT_EQ(FindBakeQualityPreset(preset.name), &preset);
            if (!option.setByPreset) {
                EXPECT_TRUE(SameOptionValue(preset.quality, BakeQuality(), option))
                    << "the level's choice, not the preset's";
                continue;
            }
            const float value = OptionValue(preset.quality, option);
            float read = 0;
            EXPECT_TRUE(ReadOptionValue(OptionValueText(preset.quality, option), option, read));
            EXPECT_EQ(read, value);
            if (before) {
                EXPECT_GE(value, OptionValue(before->quality, option));
            }
            before = &preset;
        }
    }
    EXPECT_EQ(setByPreset, 4u) << "bounce rays, shadow samples, occlusion rays, texel samples";
    // The first buys less than the default, the last more than the one before it, everywhere.
    const BakeQualityPreset& first = BakeQualityPresets().front();
    const BakeQualityPreset& last = BakeQualityPresets().back();
    EXPECT_LT(first.quality.bounceRays + first.quality.aoRays,
              medium.quality.bounceRays + medium.quality.aoRays);
    const BakeQualityPreset& high = *FindBakeQualityPreset("high");
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        if (option.setByPreset) {
            EXPECT_GT(OptionValue(last.quality, option), OptionValue(high.quality, option))
                << option.key;
        }
    }
}

}  // namespace

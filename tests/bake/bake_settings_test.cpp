// lumaren-bake's quality options and the level's bake settings file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bake_run.h"
#include "lightmap/bake_quality_options.h"
#include "support/test_dir.h"
#include "world/bake_quality_text.h"

namespace {

namespace fs = std::filesystem;

TEST(BakeQualityOptionsTest, TheCommandLineTakesTheValuesTheFileTakes) {
    ScopedTestDir dir;
    fs::create_directories("level");
    WriteShadowLevel("level/data", "demo");
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        const float step = option.whole ? 1.0f : 0.5f;
        for (const float value :
             {option.minimum, option.maximum, option.minimum - step, option.maximum + step}) {
            const std::string text = ShortestNumberText(value);
            SCOPED_TRACE(std::string(option.key) + " " + text);
            BakeQuality quality;
            std::string problem;
            const bool fileTakes = ParseBakeQuality(option.key + ("=" + text), quality, problem);
            EXPECT_EQ(fileTakes, value >= option.minimum && value <= option.maximum);
            // The dynamic build alone: the options are read but not baked.
            const BakeRun run = Bake(
                "level", "data/demo.kq --build dynamic " + std::string(option.flag) + " " + text);
            EXPECT_EQ(run.exitCode == 0, fileTakes) << run.err;
            if (!fileTakes) {
                EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                          std::string(option.flag) + ": must be " + OptionLimitsText(option));
            }
        }
    }
}

}  // namespace

// The sample scenes Debian packages, imported into levels the editor's reader accepts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "imported_level.h"
#include "level/level_bounds.h"
#include "level/level_file.h"
#include "level/level_view_file.h"
#include "packaged_samples.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    const char* path;
    size_t minimumTriangles;
    bool hasCamera = false;  // the level starts at the source's camera
};

// The start view written for a source with a camera, checked to look towards the level's
// middle rather than away from it.
std::optional<LevelView> CameraStartView(const fs::path& folder, const std::string& name) {
    LevelView view;
    std::string problem;
    if (ReadLevelViewFile((folder / (name + ".view")).string(), view, problem) !=
        LevelViewRead::Read) {
        ADD_FAILURE() << problem;
        return std::nullopt;
    }
    Level level{};
    if (ReadLevelFile(level, (folder / (name + ".kq")).c_str()) != 1) {
        ADD_FAILURE() << "the level cannot be read";
        return std::nullopt;
    }
    const std::optional<Box> box = DrawnLevelBounds(level);
    ReleaseLevel(level);
    if (!box) return std::nullopt;
    const double yaw = view.yawDegrees * M_PI / 180, pitch = view.pitchDegrees * M_PI / 180;
    const double forward[3] = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch),
                               std::cos(yaw) * std::cos(pitch)};
    double ahead = 0, distance = 0;
    for (int a = 0; a < 3; ++a) {
        const double toMiddle = (box->low[a] + box->high[a]) / 2 - view.position[a];
        ahead += forward[a] * toMiddle;
        distance += toMiddle * toMiddle;
    }
    EXPECT_GT(ahead, 0.9 * std::sqrt(distance)) << "the middle lies within 25 degrees ahead";
    return view;
}

class PackagedSampleTest : public ::testing::TestWithParam<Sample> {};

TEST_P(PackagedSampleTest, ImportsIntoAValidLevel) {
    const Sample& sample = GetParam();
    if (!fs::exists(sample.path)) GTEST_SKIP() << sample.path << " is not installed";
    ScopedTestDir dir;
    const ImportRun run = RunImport(sample.path, "level");
    ASSERT_TRUE(run.ok) << run.error;
    const std::optional<LevelView> start =
        sample.hasCamera ? CameraStartView("level", run.summary.levelName) : std::nullopt;
    const LevelFacts facts = CheckLevelFolder("level", run.summary.levelName, start);
    EXPECT_EQ(facts.objects, run.summary.objects);
    EXPECT_EQ(facts.faces, run.summary.triangles);
    EXPECT_GE(facts.faces, sample.minimumTriangles);
    EXPECT_EQ(run.summary.lightmapPages, 1) << "fitted into one page by default";
    EXPECT_EQ(facts.lightmaps, 1u);
    EXPECT_GT(run.summary.texelSize, 0);
    // Even texel density over curved models: conformal maps alone let it drift by a tenth.
    EXPECT_LT(run.summary.layout.total.densitySpread, 0.05);
    // Nothing but the level folder is left: the staging folder went into its place.
    for (const std::string& file : FilesBelow(".")) EXPECT_EQ(file.rfind("level", 0), 0u) << file;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, PackagedSampleTest,
    ::testing::Values(Sample{packaged_samples::kSpider, 1000},
                      Sample{packaged_samples::kWuson, 1000},
                      Sample{packaged_samples::kCylinderEngine, 10000, true},
                      Sample{packaged_samples::kBunny, 10000}),
    [](const ::testing::TestParamInfo<Sample>& info) {
        return fs::path(info.param.path).stem().string().substr(0, 12);
    });

}  // namespace

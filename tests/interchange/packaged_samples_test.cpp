// The sample scenes Debian packages, imported into levels the editor's reader accepts.
#include <gtest/gtest.h>

#include <filesystem>

#include "imported_level.h"
#include "packaged_samples.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    const char* path;
    size_t minimumTriangles;
};

class PackagedSampleTest : public ::testing::TestWithParam<Sample> {};

TEST_P(PackagedSampleTest, ImportsIntoAValidLevel) {
    const Sample& sample = GetParam();
    if (!fs::exists(sample.path)) GTEST_SKIP() << sample.path << " is not installed";
    ScopedTestDir dir;
    const ImportRun run = RunImport(sample.path, "level");
    ASSERT_TRUE(run.ok) << run.error;
    const LevelFacts facts = CheckLevelFolder("level", run.summary.levelName);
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
                      Sample{packaged_samples::kCylinderEngine, 10000},
                      Sample{packaged_samples::kBunny, 10000}),
    [](const ::testing::TestParamInfo<Sample>& info) {
        return fs::path(info.param.path).stem().string().substr(0, 12);
    });

}  // namespace

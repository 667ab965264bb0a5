// The packing's progress reports: what a caller showing progress relies on.

#include "unwrap/packing_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "meshes/generated_meshes.h"
#include "unwrap/unwrap.h"

namespace {

using unwrap::PackingProgress;
using unwrap::UnwrapOptions;
using unwrap_meshes::Mesh;

UnwrapOptions Fitted(int pageSize, int pages) {
    UnwrapOptions options;
    options.pageSize = pageSize;
    options.pages = pages;
    return options;
}

// Separate tiny faces: each its own chart, more than a small page holds at any density.
Mesh ScatteredFaces(int count) {
    Mesh scattered;
    for (int i = 0; i < count; ++i) {
        Mesh face = unwrap_meshes::Grid(1, 0.01f);
        face.indices.resize(3);
        scattered.Append(face, float(i * 7 % 13), float(i), float(i * 3 % 5));
    }
    return scattered;
}

std::vector<PackingProgress> Reports(const Mesh& mesh, UnwrapOptions options,
                                     unwrap::UnwrapResult& result) {
    std::vector<PackingProgress> reports;
    options.packingProgress = [&](const PackingProgress& p) { reports.push_back(p); };
    result = unwrap::Unwrap(mesh.View(), options);
    return reports;
}

// Every chart placed is told when reports may come at any time: the charts placed count up
// one by one at each density, densities follow in turn, and the last report is the whole.
TEST(PackingProgress, CountsUpToTheWholePacking) {
    UnwrapOptions fixed;
    fixed.mode = unwrap::PackMode::FixedDensity;
    fixed.texelSize = 0.05;
    const struct {
        const char* name;
        Mesh mesh;
        UnwrapOptions options;
        bool fits;
    } cases[] = {
        {"sphere on one page", unwrap_meshes::Sphere(12, 1, 0), Fitted(256, 1), true},
        {"bumpy sphere on two pages", unwrap_meshes::Sphere(12, 1, 0.1f), Fitted(128, 2), true},
        {"cube crowded on a small page", unwrap_meshes::Box(1, 1, 1, 1, false), Fitted(16, 1),
         true},  // the first density tried does not fit
        {"room at a fixed density", unwrap_meshes::BoxRoom(), fixed, true},
        {"more faces than a page holds", ScatteredFaces(40), Fitted(16, 1), false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        c.options.packingProgressEvery = std::chrono::nanoseconds(0);
        unwrap::UnwrapResult result;
        const std::vector<PackingProgress> reports = Reports(c.mesh, c.options, result);
        ASSERT_GE(reports.size(), 2u);
        EXPECT_EQ(result.report.fitsRequestedPages, c.fits);
        const PackingProgress& last = reports.back();
        EXPECT_TRUE(last.finished);
        EXPECT_EQ(last.charts, result.chartCount);
        EXPECT_EQ(last.placed, last.charts);
        EXPECT_EQ(last.density, last.densities);
        EXPECT_EQ(last.texelsPerUnit, result.report.texelsPerUnit);
        EXPECT_EQ(reports.front().density, 1);
        EXPECT_EQ(reports.front().placed, 0);
        int densitiesBegun = 1;
        bool fitted = false;  // some density tried so far placed every chart
        for (size_t i = 1; i + 1 < reports.size(); ++i) {
            const PackingProgress& before = reports[i - 1];
            const PackingProgress& now = reports[i];
            SCOPED_TRACE(i);
            EXPECT_FALSE(now.finished);
            EXPECT_EQ(now.charts, last.charts);
            if (now.density == before.density) {
                EXPECT_EQ(now.placed, before.placed + 1);
            } else {
                EXPECT_EQ(now.density, before.density + 1);
                EXPECT_EQ(now.placed, 0);
                ++densitiesBegun;
            }
            EXPECT_LE(now.density, now.densities);
            if (c.fits) {
                EXPECT_GE(now.densities, before.densities) << "the expected count never drops";
                EXPECT_LE(now.densities, last.densities);
            }
            if (fitted) {
                EXPECT_EQ(now.densities, last.densities)
                    << "the search's length is known once a density fits";
            }
            fitted = fitted || now.placed == now.charts;
        }
        EXPECT_EQ(densitiesBegun, last.densities);
        EXPECT_TRUE(fitted) << "the packing kept placed every chart";
    }
}

// A caller is not told more often than it asks: a whole packing within the interval gives
// its first report and its last only.
TEST(PackingProgress, ReportsAtMostOncePerInterval) {
    UnwrapOptions options = Fitted(256, 1);
    options.packingProgressEvery = std::chrono::hours(1);
    unwrap::UnwrapResult result;
    const std::vector<PackingProgress> reports =
        Reports(unwrap_meshes::Sphere(12, 1, 0), options, result);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].density, 1);
    EXPECT_FALSE(reports[0].finished);
    EXPECT_TRUE(reports[1].finished);
    EXPECT_GT(reports[1].densities, 1);
}

TEST(PackingProgress, FormatsOneLine) {
    const struct {
        PackingProgress progress;
        const char* line;
    } cases[] = {
        {{3329, 4, 9, 1830, 1.1, false}, "packing 3329 charts, density 4 of ~9, 1830 placed"},
        {{3329, 9, 9, 3329, 1.1, true}, "packing 3329 charts, density 9 of 9, 3329 placed"},
        {{12, 1, 1, 5, 10, false}, "packing 12 charts, 5 placed"},
    };
    for (const auto& c : cases) EXPECT_EQ(unwrap::FormatPackingProgress(c.progress), c.line);
}

}  // namespace

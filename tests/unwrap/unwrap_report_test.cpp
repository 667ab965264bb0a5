// The report measures finished UVs; these layouts are made by hand so the right numbers are
// known without the packer.

#include "unwrap/unwrap_report.h"

#include <gtest/gtest.h>

#include <cmath>

#include "unwrap/unwrap.h"

namespace {

using unwrap::UnwrapResult;

// Square charts of side 1 world unit made of two faces each, laid out by the test.
struct Layout {
    std::vector<float> positions;
    std::vector<uint32_t> sourceIndices;
    UnwrapResult result;

    // A chart covering texels [x0, x0 + side) x [y0, y0 + side) of a page of `size`.
    void AddSquare(int chart, int page, double x0, double y0, double side, int size) {
        auto base = static_cast<uint32_t>(positions.size() / 3);
        positions.insert(positions.end(), {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0});
        const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            // Corners half a texel out from the centres so edge centres are covered.
            float u = float((x0 + corner[k][0] * side) / size);
            float v = float((y0 + corner[k][1] * side) / size);
            result.vertices.push_back({base + k, u, v});
        }
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) {
            sourceIndices.push_back(base + k);
            result.indices.push_back(base + k);
        }
        for (int f = 0; f < 2; ++f) {
            result.triangleChart.push_back(chart);
            result.trianglePage.push_back(page);
        }
        result.chartCount = std::max(result.chartCount, chart + 1);
        result.pageCount = std::max(result.pageCount, page + 1);
    }

    unwrap::UnwrapReport Measure(int size, int limit = 6) {
        unwrap::UnwrapReport report;
        unwrap::MeasurePages({positions, sourceIndices}, result, size, limit, report);
        return report;
    }
};

TEST(UnwrapReport, MeasuresCoverageGapsAndOverlaps) {
    struct Case {
        const char* name;
        double secondX;  // left side of the second 4x4 square; the first covers columns 0-3
        int64_t covered, overlapping;
        std::optional<int> gap;
    };
    const Case cases[] = {
        {"three texels apart", 7, 32, 0, 3},
        {"touching", 4, 32, 0, 0},
        {"sharing two columns", 2, 24, 8, 0},
        {"too far to look", 20, 32, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        Layout layout;
        layout.AddSquare(0, 0, 0, 0, 4, 32);
        layout.AddSquare(1, 0, c.secondX, 0, 4, 32);
        auto report = layout.Measure(32);
        ASSERT_EQ(report.pages.size(), 1u) << c.name;
        EXPECT_EQ(report.total.coveredTexels, c.covered) << c.name;
        EXPECT_EQ(report.total.overlappingTexels, c.overlapping) << c.name;
        EXPECT_EQ(report.total.smallestGap, c.gap) << c.name;
        EXPECT_EQ(report.total.charts, 2) << c.name;
    }
}

TEST(UnwrapReport, GapCountsDiagonalNeighboursByTheLargerStep) {
    Layout layout;
    layout.AddSquare(0, 0, 0, 0, 4, 32);
    layout.AddSquare(1, 0, 6, 7, 4, 32);  // two columns and three rows of empty texels
    EXPECT_EQ(layout.Measure(32).total.smallestGap, 3);
}

TEST(UnwrapReport, DensitySpreadAndUtilizationPerPageAndInTotal) {
    Layout layout;
    layout.AddSquare(0, 0, 0, 0, 4, 16);  // 4 texels per unit
    layout.AddSquare(1, 1, 0, 0, 8, 16);  // 8 texels per unit, on the second page
    auto report = layout.Measure(16);
    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_DOUBLE_EQ(report.pages[0].utilization, 16.0 / 256);
    EXPECT_DOUBLE_EQ(report.pages[1].utilization, 64.0 / 256);
    EXPECT_NEAR(report.pages[0].densitySpread, 0, 1e-9);
    EXPECT_NEAR(report.pages[0].worstStretch, 1, 1e-9);
    EXPECT_DOUBLE_EQ(report.total.utilization, 80.0 / 512);
    // Equal areas at densities 4 and 8: mean 6, deviation 2.
    EXPECT_NEAR(report.total.densitySpread, 2.0 / 6, 1e-9);
    EXPECT_EQ(report.chartsWithoutTexels, 0);
}

TEST(UnwrapReport, CountsChartsWithoutTexelsAndFormatsEveryPage) {
    Layout layout;
    layout.AddSquare(0, 0, 0, 0, 4, 16);
    layout.AddSquare(1, 0, 8.6, 8.6, 0.3, 16);  // between texel centres
    auto report = layout.Measure(16);
    EXPECT_EQ(report.chartsWithoutTexels, 1);
    auto lines = unwrap::FormatReport(report);
    ASSERT_EQ(lines.size(), 4u);  // total, counts, times, page 0
    EXPECT_NE(lines[0].find("charts 2,"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("without texels 1"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[3].rfind("page 0:", 0), 0u) << lines[3];
}

}  // namespace

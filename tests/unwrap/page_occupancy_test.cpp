// The page search works on exact texel masks, so a chart can sit inside another's notch.

#include "unwrap/page_occupancy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using unwrap::ChartRaster;
using unwrap::RunRows;
using unwrap::TexelRun;

RunRows Rows(int firstRow, const std::vector<std::vector<TexelRun>>& rows) {
    RunRows out;
    out.firstRow = firstRow;
    out.rowStart.push_back(0);
    for (const auto& row : rows) {
        out.runs.insert(out.runs.end(), row.begin(), row.end());
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
    }
    return out;
}

// A square of `side` texels with `padding` reserved around it.
ChartRaster Square(int side, int padding) {
    ChartRaster raster;
    raster.width = raster.height = side;
    raster.covered = Rows(0, std::vector<std::vector<TexelRun>>(side, {{0, side}}));
    raster.reserved = Rows(-padding, std::vector<std::vector<TexelRun>>(
                                         side + 2 * padding, {{-padding, side + padding}}));
    return raster;
}

// A U filling the bottom three rows of a 16 page, with walls up to row 9 around a notch of
// columns 6 to 9.
ChartRaster Cup() {
    ChartRaster raster;
    raster.width = 16;
    raster.height = 10;
    std::vector<std::vector<TexelRun>> rows(3, {{0, 16}});
    rows.resize(10, {{0, 6}, {10, 16}});
    raster.covered = Rows(0, rows);
    raster.reserved = raster.covered;  // padding 0
    return raster;
}

TEST(PageOccupancy, FitsAChartInsideAnotherChartsNotchWithItsPadding) {
    unwrap::PageOccupancy page(16);
    page.Place(Cup(), {0, 0});
    // 2 texels plus 1 of padding each side fill the 4-texel notch exactly.
    auto spot = page.Find(Square(2, 1));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->x, 7);
    EXPECT_EQ(spot->y, 4);
    // One more texel of padding no longer fits: the chart goes above the walls.
    spot = page.Find(Square(2, 2));
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->y, 12);
}

TEST(PageOccupancy, KeepsChartsOnThePageAndReportsAFullPage) {
    unwrap::PageOccupancy page(8);
    EXPECT_FALSE(page.Find(Square(9, 0)));
    auto spot = page.Find(Square(8, 2));  // padding may fall off the page edges
    ASSERT_TRUE(spot);
    EXPECT_EQ(spot->x, 0);
    EXPECT_EQ(spot->y, 0);
    page.Place(Square(8, 2), *spot);
    EXPECT_FALSE(page.Find(Square(1, 0)));
}

}  // namespace

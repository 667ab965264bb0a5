// The page search's shortcuts (empty squares, skipped runs, a start spot) only pass over spots
// that cannot hold the chart: on random pages it finds what trying every spot finds.

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "unwrap/page_occupancy.h"

namespace {

using unwrap::ChartRaster;
using unwrap::PageOccupancy;
using unwrap::RunRows;
using unwrap::Spot;

using Grid = std::vector<std::vector<bool>>;  // [row][column]

// Turns a grid into the run form the page search takes. Runs are half-open and as long as
// possible, and the offsets shift them into chart coordinates: a row 0 1 1 0 1 with `firstColumn`
// -1 gives {0, 2} and {3, 4}. `rowStart` holds one entry more than there are rows, so row r owns
// the runs from `rowStart[r]` up to `rowStart[r + 1]`, and an empty row has the two equal.
RunRows RunsOf(const Grid& grid, int firstRow, int firstColumn) {
    RunRows out;
    out.firstRow = firstRow;
    out.rowStart.push_back(0);
    for (const auto& row : grid) {
        for (int x = 0; x < int(row.size());) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int begin = x;
            while (x < int(row.size()) && row[x]) ++x;
            out.runs.push_back({begin + firstColumn, x + firstColumn});
        }
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
    }
    return out;
}

// A chart of up to `most` texels a side: a few rectangles, or scattered texels with holes
// and notches, reserving its texels grown by `padding`.
ChartRaster RandomChart(std::mt19937& random, int most, int padding) {
    // Draws from 0 to n - 1, so n must be at least 1; the distribution has no valid range for 0.
    auto upTo = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    int w = 1 + upTo(most), h = 1 + upTo(most);
    Grid covered(h, std::vector<bool>(w, false));
    if (upTo(2)) {
        for (int rectangles = 1 + upTo(3); rectangles > 0; --rectangles) {
            // Each start leaves at least one column and row, which keeps the later draws valid and
            // the rectangle non-empty and inside the grid: with w = 5 and x0 = 3, x1 is 4 or 5.
            int x0 = upTo(w), y0 = upTo(h), x1 = x0 + 1 + upTo(w - x0), y1 = y0 + 1 + upTo(h - y0);
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) covered[y][x] = true;
            }
        }
    } else {
        for (auto& row : covered) {
            for (int x = 0; x < w; ++x) row[x] = upTo(10) < 7;
        }
    }
    // Scattered texels may all come out empty, and a chart without texels would fit anywhere and
    // test nothing.
    covered[upTo(h)][upTo(w)] = true;
    Grid reserved(h + 2 * padding, std::vector<bool>(w + 2 * padding, false));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!covered[y][x]) continue;
            // The reserved grid starts `padding` texels before the covered one, so steps 0 to 2 *
            // padding here mean -padding to +padding around the texel. With padding 1, texel 0
            // marks entries 0 to 2, which `RunsOf` shifts back to -1 to 1.
            for (int dy = 0; dy <= 2 * padding; ++dy) {
                for (int dx = 0; dx <= 2 * padding; ++dx) reserved[y + dy][x + dx] = true;
            }
        }
    }
    ChartRaster raster;
    raster.width = w;
    raster.height = h;
    raster.covered = RunsOf(covered, 0, 0);
    raster.reserved = RunsOf(reserved, -padding, -padding);
    return raster;
}

// Every spot in turn, row by row.
std::optional<Spot> EverySpot(const Grid& page, const ChartRaster& raster) {
    // The answer is the lowest row, then the lowest column, whose whole width by height box lies
    // on the page and whose reserved texels meet nothing taken. This order is part of what `Find`
    // is held to.
    int size = int(page.size());
    const RunRows& reserved = raster.reserved;
    for (int y = 0; y + raster.height <= size; ++y) {
        for (int x = 0; x + raster.width <= size; ++x) {
            bool fits = true;
            for (int r = 0; r < reserved.rowCount() && fits; ++r) {
                int row = y + reserved.firstRow + r;
                // Padding may hang over the page's edge, so reserved rows and columns outside it
                // block nothing.
                if (row < 0 || row >= size) continue;
                for (uint32_t i = reserved.rowStart[r]; i < reserved.rowStart[r + 1] && fits; ++i) {
                    for (int c = x + reserved.runs[i].begin; c < x + reserved.runs[i].end; ++c) {
                        if (c >= 0 && c < size && page[row][c]) fits = false;
                    }
                }
            }
            if (fits) return Spot{x, y};
        }
    }
    return std::nullopt;
}

// Page and mirror are filled in step: each chart is looked up in both, the answers are compared,
// and only then is it placed in both. Any difference in one placement would spoil the comparisons
// after it, hence the fatal checks.
TEST(PageSearch, FindsTheSpotEverySpotTriedFindsOnRandomPages) {
    // Chart paddings, with pages told less, the same or more; pages not a multiple of 64.
    struct Case {
        int padding, pagePadding, size, most;
    };
    const Case cases[] = {
        {0, 0, 70, 12}, {1, 0, 130, 20}, {2, 2, 150, 30}, {2, 4, 200, 70}, {3, 3, 97, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "padding " << c.padding << ", page padding "
                                        << c.pagePadding << ", page " << c.size);
        // A fixed seed per case makes a failing attempt repeatable with the same standard library;
        // the distributions may draw other numbers in another one.
        std::mt19937 random(static_cast<unsigned>(c.size * 31 + c.padding));
        PageOccupancy page(c.size, c.pagePadding);
        Grid mirror(c.size, std::vector<bool>(c.size, false));
        int placed = 0;
        for (int attempt = 0; attempt < 300; ++attempt) {
            ChartRaster raster = RandomChart(random, c.most, c.padding);
            std::optional<Spot> expected = EverySpot(mirror, raster);
            unwrap::SquareSketch sketch = PageOccupancy::Sketch(raster, c.pagePadding);
            std::optional<Spot> found = page.Find(raster, sketch);
            ASSERT_EQ(found.has_value(), expected.has_value()) << "attempt " << attempt;
            // A chart that fits nowhere is passed over, since a smaller one drawn later may still
            // find room.
            if (!found) continue;
            ASSERT_EQ(found->y, expected->y) << "attempt " << attempt;
            ASSERT_EQ(found->x, expected->x) << "attempt " << attempt;
            // Started at the answer, or in the row above it, the search still ends there.
            for (Spot from : {*expected, Spot{0, std::max(0, expected->y - 1)}}) {
                // Nothing before the answer fits, so a search begun at or before it must not step
                // past it. For an answer in row 0 the second start is that row's first column.
                std::optional<Spot> resumed = page.Find(raster, sketch, from);
                ASSERT_TRUE(resumed);
                EXPECT_EQ(resumed->x, expected->x);
                EXPECT_EQ(resumed->y, expected->y);
            }
            page.Place(raster, *found);
            const RunRows& covered = raster.covered;
            for (int r = 0; r < covered.rowCount(); ++r) {
                for (uint32_t i = covered.rowStart[r]; i < covered.rowStart[r + 1]; ++i) {
                    for (int x = covered.runs[i].begin; x < covered.runs[i].end; ++x) {
                        // The mirror takes covered texels only. The distance between charts comes
                        // from the newcomer's reserved texels in `EverySpot`, so marking the
                        // reserved ones here as well would count padding twice.
                        mirror[found->y + covered.firstRow + r][found->x + x] = true;
                    }
                }
            }
            ++placed;
        }
        EXPECT_GT(placed, 10);  // the page filled up along the way
    }
}

}  // namespace

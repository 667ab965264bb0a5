/*
 * Draws a turned and scaled chart onto a local texel grid and records which texels it covers and
 * which it keeps clear of other charts. The vertices are first shifted so that one face's incentre
 * meets a texel centre and the chart begins in the first row and column. Covered texels are then
 * marked in a dense grid, widened by the padding through difference marks and running sums, and
 * both grids are compressed into runs per row.
 */
#include "unwrap/chart_raster.h"

#include <algorithm>
#include <cmath>

#include "unwrap/texel_coverage.h"

namespace unwrap {
namespace {

// The packer's coverage is widened by this many texels, so the final float UVs can never
// cover a texel the packer did not account for.
constexpr double kCoverageSlack = 1e-4;

// Swaps and negates coordinates, so quarter turns are exact. The mask wraps the count: 5 acts as
// 1, and -1 as 3.
Vec2 Turn(Vec2 p, int quarterTurns) {
    switch (quarterTurns & 3) {
        case 1: return {-p.y, p.x};
        case 2: return {-p.x, -p.y};
        case 3: return {p.y, -p.x};
        default: return p;
    }
}

// Weights each corner by the length of the opposite side. The radius is twice the area over the
// perimeter: a 3-4-5 triangle gives 12 / 12 = 1. A triangle shrunk to a point yields that point
// and radius 0.
Vec2 Incentre(Vec2 a, Vec2 b, Vec2 c, double& radius) {
    double la = Length(b - c), lb = Length(c - a), lc = Length(a - b);
    double perimeter = la + lb + lc;
    radius = perimeter > 0 ? std::abs(DoubleSignedArea(a, b, c)) / perimeter : 0;
    if (!(perimeter > 0)) return a;
    return (a * la + b * lb + c * lc) * (1.0 / perimeter);
}

// Turns a grid of per-row counts into runs of the texels with a count above zero.
RunRows CollectRuns(const std::vector<int32_t>& grid, int width, int rows, int firstRow,
                    int firstColumn) {
    RunRows out;
    out.firstRow = firstRow;
    // One entry more than there are rows, so rowStart[r + 1] also exists for the last row; an
    // empty row repeats the previous value.
    out.rowStart.push_back(0);
    for (int r = 0; r < rows; ++r) {
        const int32_t* row = &grid[size_t(r) * width];
        for (int x = 0; x < width;) {
            if (row[x] <= 0) {
                ++x;
                continue;
            }
            int begin = x;
            while (x < width && row[x] > 0) ++x;
            out.runs.push_back({begin + firstColumn, x + firstColumn});
        }
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
    }
    return out;
}

}  // namespace

Vec2 ChartTexel(Vec2 uv, double scale, int quarterTurns, Vec2 offset) {
    return Turn(uv, quarterTurns) * scale + offset;
}

ChartRaster RasterizeChart(const FlatChart& chart, double scale, int quarterTurns, int padding) {
    ChartRaster raster;
    raster.quarterTurns = quarterTurns;
    std::vector<Vec2> texel(chart.uv.size());
    Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (size_t i = 0; i < texel.size(); ++i) {
        texel[i] = ChartTexel(chart.uv[i], scale, quarterTurns, {});
        low = {std::min(low.x, texel[i].x), std::min(low.y, texel[i].y)};
        high = {std::max(high.x, texel[i].x), std::max(high.y, texel[i].y)};
    }
    // Below any real radius, so even a face with radius 0 can set the anchor.
    double bestRadius = -1;
    Vec2 anchor{};
    for (const auto& c : chart.corners) {
        double radius;
        Vec2 centre = Incentre(texel[c[0]], texel[c[1]], texel[c[2]], radius);
        if (radius > bestRadius) {
            bestRadius = radius;
            anchor = centre;
        }
    }
    // An anchor at x = 7.2 is shifted by 0.3 to 7.5, a texel centre.
    Vec2 shift{0.5 - (anchor.x - std::floor(anchor.x)), 0.5 - (anchor.y - std::floor(anchor.y))};
    // Only whole texels are taken off, so the anchor stays on a centre: with low.x = 5.9 the
    // offset is 0.3 - 6 = -5.7, putting the low edge at 0.2 and the anchor at 1.5.
    raster.offset = {shift.x - std::floor(low.x + shift.x), shift.y - std::floor(low.y + shift.y)};
    for (Vec2& p : texel) p = p + raster.offset;
    raster.width = std::max(1, static_cast<int>(std::ceil(high.x + raster.offset.x)));
    raster.height = std::max(1, static_cast<int>(std::ceil(high.y + raster.offset.y)));

    // Covered texels, then each covered run spread over the padding rows above and below as
    // +1/-1 marks at its grown ends; a running sum per row gives the reserved texels.
    int w = raster.width, h = raster.height;
    std::vector<int32_t> covered(size_t(w) * h, 0);
    for (const auto& c : chart.corners) {
        ForEachCoveredTexel(texel[c[0]], texel[c[1]], texel[c[2]], kCoverageSlack,
                            [&](int x, int y) {
                                // The slack can reach texels just outside the box, hence the
                                // bounds check.
                                if (x >= 0 && x < w && y >= 0 && y < h) covered[size_t(y) * w + x] = 1;
                            });
    }
    raster.covered = CollectRuns(covered, w, h, 0, 0);
    for (int32_t c : covered) raster.coveredTexels += c;

    // The extra column takes the -1 mark of a run that ends at the chart's right edge.
    int rw = w + 2 * padding + 1, rh = h + 2 * padding;
    std::vector<int32_t> reserved(size_t(rw) * rh, 0);
    for (int r = 0; r < h; ++r) {
        for (uint32_t i = raster.covered.rowStart[r]; i < raster.covered.rowStart[r + 1]; ++i) {
            const TexelRun& run = raster.covered.runs[i];
            for (int dy = 0; dy <= 2 * padding; ++dy) {
                int32_t* row = &reserved[size_t(r + dy) * rw];
                // The grid is shifted by the padding, so a run [3, 5) with padding 2 is marked at
                // 3 and 9; CollectRuns moves it back to [1, 7).
                row[run.begin] += 1;
                row[run.end + 2 * padding] -= 1;
            }
        }
    }
    for (int r = 0; r < rh; ++r) {
        int32_t* row = &reserved[size_t(r) * rw];
        for (int x = 1; x < rw; ++x) row[x] += row[x - 1];
    }
    raster.reserved = CollectRuns(reserved, rw, rh, -padding, -padding);
    return raster;
}

}  // namespace unwrap

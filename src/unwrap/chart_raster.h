#pragma once

#include <cstdint>
#include <vector>

#include "unwrap/chart_flattening.h"
#include "unwrap/vec.h"

namespace unwrap {

// Texels [begin, end) of one row.
struct TexelRun {
    int begin, end;
};

// Rows of texel runs: the runs of row r are runs[rowStart[r]] up to runs[rowStart[r + 1]].
struct RunRows {
    int firstRow = 0;
    std::vector<uint32_t> rowStart;
    std::vector<TexelRun> runs;

    int rowCount() const { return static_cast<int>(rowStart.size()) - 1; }
};

// A chart drawn on the texel grid at one scale and quarter turn, at a whole-texel position
// still to be chosen. Its geometry lies in [0, width] x [0, height].
struct ChartRaster {
    int quarterTurns = 0;
    Vec2 offset;  // texel position = rotated uv * scale + offset
    int width = 0, height = 0;
    int64_t coveredTexels = 0;
    RunRows covered;   // texels whose centres the chart's faces cover
    RunRows reserved;  // those grown by the padding: no other chart may cover these
};

// Where a chart UV lands on the texel grid before placement.
Vec2 ChartTexel(Vec2 uv, double scale, int quarterTurns, Vec2 offset);

// Draws `chart` at `scale` texels per unit, turned by `quarterTurns` quarter turns. The chart
// is shifted so that the centre of the inscribed circle of its roundest face sits on a texel
// centre, so every chart covers at least one texel however small.
ChartRaster RasterizeChart(const FlatChart& chart, double scale, int quarterTurns, int padding);

}  // namespace unwrap

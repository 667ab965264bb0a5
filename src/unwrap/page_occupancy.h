#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "unwrap/chart_raster.h"

namespace unwrap {

// A whole-texel position for a chart raster on a page.
struct Spot {
    int x, y;
};

// The covered texels of one square page. Each texel also knows where its run of covered or
// empty texels ends along its row, so a search skips whole runs at a time.
class PageOccupancy {
public:
    explicit PageOccupancy(int size);

    // The lowest, then leftmost, spot where the raster's reserved texels meet no covered
    // texel and its geometry stays on the page; none if there is no such spot.
    std::optional<Spot> Find(const ChartRaster& raster) const;

    // Marks the raster's covered texels at `spot`.
    void Place(const ChartRaster& raster, Spot spot);

private:
    // First texel at or after `x` in `row` that is covered, or the page size.
    int NextCovered(int row, int x) const {
        size_t i = size_t(row) * size_ + x;
        return covered_[i] ? x : runEnd_[i];
    }
    int RunEnd(int row, int x) const { return runEnd_[size_t(row) * size_ + x]; }
    // The first x from `x` on where every reserved row fits at row `y`, or -1.
    int FirstFitInRow(const ChartRaster& raster, int y, int x, int lastX) const;
    void RebuildRow(int row);

    int size_;
    std::vector<uint8_t> covered_;
    std::vector<uint16_t> runEnd_;
};

}  // namespace unwrap

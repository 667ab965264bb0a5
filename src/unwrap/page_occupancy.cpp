#include "unwrap/page_occupancy.h"

#include <algorithm>

namespace unwrap {

PageOccupancy::PageOccupancy(int size)
    : size_(size), covered_(size_t(size) * size, 0), runEnd_(size_t(size) * size) {
    for (int row = 0; row < size; ++row) RebuildRow(row);
}

void PageOccupancy::RebuildRow(int row) {
    size_t base = size_t(row) * size_;
    runEnd_[base + size_ - 1] = static_cast<uint16_t>(size_);
    for (int x = size_ - 2; x >= 0; --x) {
        bool same = covered_[base + x] == covered_[base + x + 1];
        runEnd_[base + x] = same ? runEnd_[base + x + 1] : static_cast<uint16_t>(x + 1);
    }
}

int PageOccupancy::FirstFitInRow(const ChartRaster& raster, int y, int x, int lastX) const {
    const RunRows& reserved = raster.reserved;
    int rows = reserved.rowCount();
    int firstRow = std::max(0, -(y + reserved.firstRow));
    int endRow = std::min(rows, size_ - (y + reserved.firstRow));
    int start = firstRow;  // the row that failed last fails again most often: try it first
    while (x <= lastX) {
        bool fits = true;
        for (int k = 0; k < endRow - firstRow && fits; ++k) {
            int r = firstRow + (start - firstRow + k) % (endRow - firstRow);
            int pageRow = y + reserved.firstRow + r;
            for (uint32_t i = reserved.rowStart[r]; i < reserved.rowStart[r + 1]; ++i) {
                const TexelRun& run = reserved.runs[i];
                int begin = std::max(0, x + run.begin), end = std::min(size_, x + run.end);
                if (begin >= end) continue;
                int hit = NextCovered(pageRow, begin);
                if (hit < end) {
                    // Every x up to where this covered run ends puts the run over it.
                    x = RunEnd(pageRow, hit) - run.begin;
                    start = r;
                    fits = false;
                    break;
                }
            }
        }
        if (fits) return x;
    }
    return -1;
}

std::optional<Spot> PageOccupancy::Find(const ChartRaster& raster) const {
    int lastX = size_ - raster.width, lastY = size_ - raster.height;
    for (int y = 0; y <= lastY; ++y) {
        int x = FirstFitInRow(raster, y, 0, lastX);
        if (x >= 0) return Spot{x, y};
    }
    return std::nullopt;
}

void PageOccupancy::Place(const ChartRaster& raster, Spot spot) {
    const RunRows& covered = raster.covered;
    for (int r = 0; r < covered.rowCount(); ++r) {
        int row = spot.y + covered.firstRow + r;
        if (covered.rowStart[r] == covered.rowStart[r + 1]) continue;
        for (uint32_t i = covered.rowStart[r]; i < covered.rowStart[r + 1]; ++i) {
            const TexelRun& run = covered.runs[i];
            std::fill(covered_.begin() + size_t(row) * size_ + spot.x + run.begin,
                      covered_.begin() + size_t(row) * size_ + spot.x + run.end, 1);
        }
        RebuildRow(row);
    }
}

}  // namespace unwrap

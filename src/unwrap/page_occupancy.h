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

// A few squares of a raster's reserved texels, the sides powers of two: a spot can only hold
// the raster where the page has an empty square as large under each of them.
struct SquareSketch {
    struct Square {
        int level;  // the side is 2^level
        int x, y;   // top left corner, relative to the raster's
    };
    std::vector<Square> squares;  // the largest first
};

// The covered texels of one square page. Each texel also knows where its run of covered or
// empty texels ends along its row, so a search skips whole runs at a time, and which empty
// squares start at it, 64 texels to a word, so a search tries only spots where a raster's
// squares all find room.
class PageOccupancy {
public:
    // Reserved texels may reach up to `padding` texels past the page's edges, where they
    // count as empty. Any padding gives the same spots; the search is quickest with the most
    // any raster reaches.
    explicit PageOccupancy(int size, int padding = 0);

    // The squares a search for `raster` on pages of `padding` looks for.
    static SquareSketch Sketch(const ChartRaster& raster, int padding);

    // The lowest, then leftmost, spot where the raster's reserved texels meet no covered
    // texel and its geometry stays on the page; none if there is no such spot. `sketch` is
    // the raster's, for this page's padding. The search starts at `from`: the caller knows
    // that no spot before it, row by row, holds the raster.
    std::optional<Spot> Find(const ChartRaster& raster, const SquareSketch& sketch,
                             Spot from = {0, 0}) const;
    std::optional<Spot> Find(const ChartRaster& raster) const {
        return Find(raster, Sketch(raster, padding_));
    }

    // Marks the raster's covered texels at `spot`.
    void Place(const ChartRaster& raster, Spot spot);

private:
    static constexpr int kSquareLevels = 7;  // empty squares of 1, 2, 4, ... 64 texels
    static constexpr int kSquareCap = 1 << (kSquareLevels - 1);

    // First texel at or after `x` in `row` that is covered, or the page size.
    int NextCovered(int row, int x) const {
        size_t i = size_t(row) * size_ + x;
        return covered_[i] ? x : runEnd_[i];
    }
    int RunEnd(int row, int x) const { return runEnd_[size_t(row) * size_ + x]; }
    // 64 bits from `bit` on: of each x, whether the sketch's squares all find room at (x, y),
    // or of each y, whether each square finds room somewhere in its row.
    uint64_t SpotsAt(const SquareSketch& sketch, int x, int y) const;
    uint64_t RowsAt(const SquareSketch& sketch, int y) const;
    // Of each 64 x from 0 on, whether the sketch's squares may all find room among them at
    // row `y`: each square's row has room in the words those x put it over.
    uint64_t BlocksAt(const SquareSketch& sketch, int y) const;
    // The first x from `x` up to `lastX` in the `blocks` of row `y` where the sketch's
    // squares all find room, or -1.
    int NextSpot(const SquareSketch& sketch, uint64_t blocks, int y, int x, int lastX) const;
    // The first x from `x` on where every reserved row fits at row `y`, or -1.
    int FirstFitInRow(const ChartRaster& raster, const SquareSketch& sketch, int y, int x,
                      int lastX) const;
    // Recomputes the runs of `row` after its texels [left, right) changed.
    void RebuildRow(int row, int left, int right);
    // Recomputes the empty squares after the texels of rows [top, bottom) and columns
    // [left, right) of the page changed.
    void RebuildSquares(int top, int bottom, int left, int right);

    int size_;
    int padding_;
    std::vector<uint8_t> covered_;
    std::vector<uint16_t> runEnd_;
    // Over the page grown by the padding on every side (the grid): the side of the largest
    // empty square with its top left corner at each texel, up to kSquareCap; per level a bit
    // per texel, set where that side is at least 2^level, with a bit per word of those set
    // where the word is not zero; and per level a bit per grid row, set where the row has
    // such a texel.
    int grid_;
    int gridWords_;      // 64-bit words per grid row
    int wordMaskWords_;  // 64-bit words per grid row of the bits per word
    std::vector<uint8_t> square_;
    std::vector<uint64_t> squareBits_;
    std::vector<uint64_t> wordMasks_;
    std::vector<uint64_t> rowBits_;
};

}  // namespace unwrap

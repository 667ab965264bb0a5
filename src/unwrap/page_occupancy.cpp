/*
 * Finds the first free spot for a chart raster on a page and marks its texels covered. Find
 * narrows the search in stages: rows, then blocks of 64 columns, then single columns where the
 * sketch's squares have room, and only there compares the real runs. Place writes the covered
 * texels and then updates the run ends and empty squares that those stages read, so the tables
 * must match `covered_` whenever a search starts. Square tables use grid coordinates, which are
 * page coordinates plus the padding.
 */
#include "unwrap/page_occupancy.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace unwrap {
namespace {

// Bits [bit, bit + 64) of a row of `words` words, zero past its end.
inline uint64_t BitsFrom(const uint64_t* row, int words, int bit) {
    int word = bit / 64, shift = bit % 64;
    uint64_t low = word < words ? row[word] : 0;
    // Without this return the shift below would be by 64, which is undefined.
    if (shift == 0) return low;
    uint64_t high = word + 1 < words ? row[word + 1] : 0;
    // For bit 70, word 1 gives its upper 58 bits and word 2 its lowest 6.
    return (low >> shift) | (high << (64 - shift));
}

}  // namespace

PageOccupancy::PageOccupancy(int size, int padding)
    : size_(size),
      padding_(padding),
      covered_(size_t(size) * size, 0),
      runEnd_(size_t(size) * size),
      grid_(size + 2 * padding),
      gridWords_((grid_ + 63) / 64),
      wordMaskWords_((gridWords_ + 63) / 64),
      square_(size_t(grid_) * grid_),
      squareBits_(size_t(kSquareLevels) * grid_ * gridWords_),
      wordMasks_(size_t(kSquareLevels) * grid_ * wordMaskWords_),
      rowBits_(size_t(kSquareLevels) * gridWords_) {
    for (int row = 0; row < size; ++row) RebuildRow(row, 0, size);
    // The square tables start at zero while an empty texel has a side of at least 1, so this first
    // pass sees every side change and fills all the bits.
    RebuildSquares(-padding, size + padding, -padding, size + padding);
}

void PageOccupancy::RebuildRow(int row, int left, int right) {
    // A texel's run end follows from its right neighbour's: texels right of the change keep
    // theirs, and left of it the change stops where a texel's run end stays as it was.
    size_t base = size_t(row) * size_;
    int x = std::min(right, size_ - 1);
    if (x == size_ - 1) {
        // The last column has no right neighbour; its run ends at the page size, which searches
        // read as the end of the row.
        runEnd_[base + x] = static_cast<uint16_t>(size_);
        --x;
    }
    for (; x >= 0; --x) {
        bool same = covered_[base + x] == covered_[base + x + 1];
        // On a page 8 wide with texels 2 and 3 covered, the row's run ends are 2 2 4 4 8 8 8 8.
        uint16_t end = same ? runEnd_[base + x + 1] : static_cast<uint16_t>(x + 1);
        if (x < left && runEnd_[base + x] == end) break;
        runEnd_[base + x] = end;
    }
}

void PageOccupancy::RebuildSquares(int top, int bottom, int left, int right) {
    // A square starting further up or left than kSquareCap - 1 texels cannot reach the change.
    // A side follows from the sides right, below and below right of it, so going up and left
    // the rebuild stops where none of those changed and the texel itself did not either.
    const int g = grid_;
    // With top 100 and padding 4 the change starts at grid row 104, and row 41 is the highest from
    // which a square of 64 still reaches it.
    int gTop = std::max(0, top + padding_ - kSquareCap + 1), gBottom = bottom + padding_;
    int gLeft = std::max(0, left + padding_ - kSquareCap + 1), gRight = right + padding_;
    constexpr int kNone = INT32_MAX;
    int changedBelow = kNone;  // the leftmost side that changed in the row below
    for (int gy = gBottom - 1; gy >= gTop; --gy) {
        bool texelsChanged = gy >= top + padding_;
        if (!texelsChanged && changedBelow == kNone) break;
        uint8_t* row = &square_[size_t(gy) * g];
        const uint8_t* below = gy + 1 < g ? row + g : nullptr;
        int y = gy - padding_;
        bool onPage = y >= 0 && y < size_;
        int changed = kNone;
        for (int gx = gRight - 1; gx >= gLeft; --gx) {
            bool texelChanged = texelsChanged && gx >= left + padding_;
            // Right of here nothing changed, and neither did the texels below and below right, so
            // this side and those further left stay as they are.
            if (!texelChanged && gx + 1 < changedBelow && changed != gx + 1) break;
            int x = gx - padding_;
            int side = 0;
            // Texels in the padding count as empty, so a square may hang over the page's edge.
            if (!(onPage && x >= 0 && x < size_ && covered_[size_t(y) * size_ + x])) {
                int east = gx + 1 < g ? row[gx + 1] : 0;
                int south = below ? below[gx] : 0;
                int southEast = below && gx + 1 < g ? below[gx + 1] : 0;
                // Sides of 3, 2 and 4 to the right, below and below right give 3 here. Neighbours
                // off the grid count as 0, so squares never leave it.
                side = std::min(kSquareCap, 1 + std::min({east, south, southEast}));
            }
            if (side != row[gx]) {
                row[gx] = static_cast<uint8_t>(side);
                changed = gx;
            }
        }
        changedBelow = changed;
        if (changed == kNone) continue;
        // Bits left of the leftmost changed side are still right, so rebuilding starts at its
        // word.
        for (int word = changed / 64; word <= (gRight - 1) / 64; ++word) {
            uint64_t bits[kSquareLevels] = {};
            for (int gx = word * 64; gx < std::min(g, word * 64 + 64); ++gx) {
                // A side of 5 sets the bits for squares of 1, 2 and 4, as a larger empty square
                // holds the smaller ones at the same corner.
                for (int level = 0; level < kSquareLevels && row[gx] >= (1 << level); ++level) {
                    bits[level] |= uint64_t{1} << (gx - word * 64);
                }
            }
            for (int level = 0; level < kSquareLevels; ++level) {
                squareBits_[(size_t(level) * g + gy) * gridWords_ + word] = bits[level];
                uint64_t& mask = wordMasks_[(size_t(level) * g + gy) * wordMaskWords_ + word / 64];
                uint64_t bit = uint64_t{1} << (word % 64);
                mask = bits[level] ? mask | bit : mask & ~bit;
            }
        }
        for (int level = 0; level < kSquareLevels; ++level) {
            const uint64_t* masks = &wordMasks_[(size_t(level) * g + gy) * wordMaskWords_];
            // Looks at the whole row, not just the rebuilt words, because room may remain
            // elsewhere in it.
            bool any =
                std::any_of(masks, masks + wordMaskWords_, [](uint64_t m) { return m != 0; });
            uint64_t& rowWord = rowBits_[size_t(level) * gridWords_ + gy / 64];
            uint64_t bit = uint64_t{1} << (gy % 64);
            rowWord = any ? rowWord | bit : rowWord & ~bit;
        }
    }
}

SquareSketch PageOccupancy::Sketch(const ChartRaster& raster, int padding) {
    // The reserved texels within the padding around the geometry: wherever the raster goes,
    // those lie on the grid. The side of the largest square of them from each texel, found
    // from the bottom right corner up.
    const RunRows& reserved = raster.reserved;
    int w = raster.width + 2 * padding, h = raster.height + 2 * padding;
    // The extra column and row of zeros let the loop below read right and down without edge
    // checks.
    std::vector<uint8_t> side(size_t(w + 1) * (h + 1), 0);
    auto at = [&](int x, int y) -> uint8_t& { return side[size_t(y) * (w + 1) + x]; };
    for (int r = 0; r < reserved.rowCount(); ++r) {
        int y = reserved.firstRow + r + padding;
        if (y < 0 || y >= h) continue;
        for (uint32_t i = reserved.rowStart[r]; i < reserved.rowStart[r + 1]; ++i) {
            int begin = std::max(0, reserved.runs[i].begin + padding);
            int end = std::min(w, reserved.runs[i].end + padding);
            for (int x = begin; x < end; ++x) at(x, y) = 1;
        }
    }
    // The largest square, then the largest in each cell of the raster split three by three,
    // so the squares spread over the chart's shape.
    constexpr int kCells = 4;
    struct Best {
        int side = 0, x = 0, y = 0;
    } best[1 + kCells * kCells];
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            if (!at(x, y)) continue;
            int grown = 1 + std::min({at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)});
            at(x, y) = static_cast<uint8_t>(std::min(kSquareCap, grown));
            // Slot 0 is the best overall, so cells count from 1. With w = h = 8, texel (5, 2) lies
            // in cell column 2 and row 1, which is slot 1 + 1 * 4 + 2 = 7.
            int cell = 1 + (y * kCells / h) * kCells + x * kCells / w;
            for (Best* b : {&best[0], &best[cell]}) {
                // Ties go to the later texel, which is the one further up, or further left in the
                // same row.
                if (at(x, y) >= b->side) *b = {at(x, y), x, y};
            }
        }
    }
    SquareSketch sketch;
    for (const Best& b : best) {
        if (b.side == 0) continue;
        // Rounds the side down to a power of two at the same corner: a side of 13 becomes level 3,
        // a square of 8 that still lies inside the reserved texels.
        SquareSketch::Square square{int(std::bit_width(unsigned(b.side))) - 1, b.x - padding,
                                    b.y - padding};
        // The best square overall is also the best of its own cell, so it turns up twice.
        bool known = std::any_of(sketch.squares.begin(), sketch.squares.end(), [&](const auto& s) {
            return s.level == square.level && s.x == square.x && s.y == square.y;
        });
        if (!known) sketch.squares.push_back(square);
    }
    return sketch;
}

// Bit k of the result stands for column x + k. Shifting each square's row by its own offset lines
// them up, so a bit survives where all the squares have room. The sketch must be made with this
// page's padding, or the grid row could fall outside the tables.
uint64_t PageOccupancy::SpotsAt(const SquareSketch& sketch, int x, int y) const {
    uint64_t spots = ~uint64_t{0};
    for (const SquareSketch::Square& s : sketch.squares) {
        int gy = y + s.y + padding_;
        const uint64_t* row = &squareBits_[(size_t(s.level) * grid_ + gy) * gridWords_];
        spots &= BitsFrom(row, gridWords_, x + s.x + padding_);
        if (!spots) break;
    }
    return spots;
}

// Bit k stands for row y + k. This is a necessary test only: the squares may have room in
// different columns of the row.
uint64_t PageOccupancy::RowsAt(const SquareSketch& sketch, int y) const {
    uint64_t rows = ~uint64_t{0};
    for (const SquareSketch::Square& s : sketch.squares) {
        const uint64_t* levelRows = &rowBits_[size_t(s.level) * gridWords_];
        rows &= BitsFrom(levelRows, gridWords_, y + s.y + padding_);
    }
    return rows;
}

uint64_t PageOccupancy::BlocksAt(const SquareSketch& sketch, int y) const {
    uint64_t blocks = ~uint64_t{0};
    for (const SquareSketch::Square& s : sketch.squares) {
        int column = s.x + padding_, word = column / 64;
        const uint64_t* masks =
            &wordMasks_[(size_t(s.level) * grid_ + y + s.y + padding_) * wordMaskWords_];
        uint64_t room = BitsFrom(masks, wordMaskWords_, word);
        // With a grid column of 70, the x from 0 to 63 put the square at columns 70 to 133, which
        // lie in words 1 and 2, so room in either will do.
        if (column % 64) room |= BitsFrom(masks, wordMaskWords_, word + 1);
        blocks &= room;
        if (!blocks) break;
    }
    return blocks;
}

int PageOccupancy::NextSpot(const SquareSketch& sketch, uint64_t blocks, int y, int x,
                            int lastX) const {
    while (x <= lastX) {
        int block = x / 64;
        uint64_t ahead = block < 64 ? blocks & (~uint64_t{0} << block) : 0;
        if (!ahead) return -1;
        // Jumps to the start of the next block that may have room, but stays at x if that is x's
        // own block.
        x = std::max(x, 64 * std::countr_zero(ahead));
        if (x > lastX) return -1;
        if (uint64_t spots = SpotsAt(sketch, x, y)) {
            x += std::countr_zero(spots);
            return x <= lastX ? x : -1;
        }
        // No spot in these 64 columns; the next window starts right after them, and the blocks are
        // checked again first.
        x += 64;
    }
    return -1;
}

int PageOccupancy::FirstFitInRow(const ChartRaster& raster, const SquareSketch& sketch, int y,
                                 int x, int lastX) const {
    const RunRows& reserved = raster.reserved;
    int rows = reserved.rowCount();
    // Reserved rows above or below the page meet no covered texel and are skipped: at y = 0 with a
    // first reserved row of -2, the test begins at row 2.
    int firstRow = std::max(0, -(y + reserved.firstRow));
    int endRow = std::min(rows, size_ - (y + reserved.firstRow));
    int start = firstRow;  // the row that failed last fails again most often: try it first
    const uint64_t blocks = BlocksAt(sketch, y);
    while (x <= lastX) {
        // Only where the squares find room can the raster fit.
        x = NextSpot(sketch, blocks, y, x, lastX);
        if (x < 0) return -1;
        bool fits = true;
        // Goes once round the rows from `start`: of rows 0 to 4 with start 3, the order is 3, 4,
        // 0, 1, 2.
        for (int k = 0, r = start; k < endRow - firstRow && fits;
             ++k, r = r + 1 < endRow ? r + 1 : firstRow) {
            int pageRow = y + reserved.firstRow + r;
            for (uint32_t i = reserved.rowStart[r]; i < reserved.rowStart[r + 1]; ++i) {
                const TexelRun& run = reserved.runs[i];
                // Parts of a run beyond the page's sides meet nothing, so just the part on the
                // page is tested.
                int begin = std::max(0, x + run.begin), end = std::min(size_, x + run.end);
                if (begin >= end) continue;
                int hit = NextCovered(pageRow, begin);
                if (hit < end) {
                    // Every x up to where this covered run ends puts the run over it, and so
                    // does every x that puts it into an empty run too short for it.
                    int length = run.end - run.begin;
                    int free = RunEnd(pageRow, hit);
                    while (free < size_) {
                        int freeEnd = RunEnd(pageRow, free);
                        // An empty run that reaches the page's edge is accepted at any length,
                        // since the reserved run may hang over it.
                        if (freeEnd == size_ || freeEnd - free >= length) break;
                        free = RunEnd(pageRow, freeEnd);
                    }
                    // For a run of 10 beginning at 2 that hits a covered run ending at 40, with
                    // texels 40 to 44 empty and 45 to 59 covered, free becomes 60 and x 58. `free`
                    // lies past the hit, so x grows each time and the loop ends.
                    x = free - run.begin;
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

std::optional<Spot> PageOccupancy::Find(const ChartRaster& raster, const SquareSketch& sketch,
                                        Spot from) const {
    // These limits keep the geometry on the page; the reserved texels around it may still reach
    // past the edges. A raster larger than the page has no spot.
    int lastX = size_ - raster.width, lastY = size_ - raster.height;
    if (lastX < 0 || lastY < 0) return std::nullopt;
    for (int firstY = from.y; firstY <= lastY; firstY += 64) {
        // Only rows where each square finds room somewhere are searched.
        uint64_t rows = RowsAt(sketch, firstY);
        // Drops rows below lastY: if it is 9 rows on, the low 10 bits stay. With 63 or more rows
        // left the whole word counts, and a shift by 64 would be undefined.
        if (lastY - firstY < 63) rows &= (uint64_t{1} << (lastY - firstY + 1)) - 1;
        // Clearing the lowest set bit moves to the next row down, so the first hit is the lowest
        // y. `from.x` applies just to the starting row; later rows are searched from 0.
        for (; rows; rows &= rows - 1) {
            int y = firstY + std::countr_zero(rows);
            int x = FirstFitInRow(raster, sketch, y, y == from.y ? from.x : 0, lastX);
            if (x >= 0) return Spot{x, y};
        }
    }
    return std::nullopt;
}

// The runs are written without clipping, so the covered texels at `spot` must lie on the page. Run
// ends are rebuilt row by row, the squares once at the end over the bounding box of all that was
// written.
void PageOccupancy::Place(const ChartRaster& raster, Spot spot) {
    const RunRows& covered = raster.covered;
    int left = size_, right = 0;
    for (int r = 0; r < covered.rowCount(); ++r) {
        int row = spot.y + covered.firstRow + r;
        if (covered.rowStart[r] == covered.rowStart[r + 1]) continue;
        int rowLeft = size_, rowRight = 0;
        for (uint32_t i = covered.rowStart[r]; i < covered.rowStart[r + 1]; ++i) {
            const TexelRun& run = covered.runs[i];
            std::fill(covered_.begin() + size_t(row) * size_ + spot.x + run.begin,
                      covered_.begin() + size_t(row) * size_ + spot.x + run.end, 1);
            rowLeft = std::min(rowLeft, spot.x + run.begin);
            rowRight = std::max(rowRight, spot.x + run.end);
        }
        // Comes after all runs of the row are filled, because the rebuild reads the row's covered
        // texels from right to left.
        RebuildRow(row, rowLeft, rowRight);
        left = std::min(left, rowLeft);
        right = std::max(right, rowRight);
    }
    int top = spot.y + covered.firstRow;
    // A raster with no covered texels leaves left at the page size and right at 0, and nothing is
    // rebuilt.
    if (left < right) RebuildSquares(top, top + covered.rowCount(), left, right);
}

}  // namespace unwrap

#include "lightmap/lightmap_filters.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

#include "lightmap/bake_threads.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/texel_sources.h"

namespace {

size_t Offset(uint32_t row, uint32_t column, uint32_t n) {
    return 3 * (static_cast<size_t>(row) * n + column);
}

// Rows in bands of this many, handed to the threads.
constexpr uint32_t kBandRows = 16;

// The blur's sums of a row: for every pixel, its blue, green and red if it holds data, else 0,
// and 1 or 0 for how many pixels count; then the same summed over its row neighbours (left,
// itself, right, indices clamped at the edges). The 3 x 3 box is three such sums, from the
// rows above, at and below (clamped alike), so every total is the integer the whole box gives.
constexpr uint32_t kLanes = 4;

void SumRow(const uint8_t* source, uint32_t n, uint32_t row, uint16_t* own, uint16_t* sums) {
    const uint8_t* pixel = source + Offset(row, 0, n);
    for (uint32_t column = 0; column < n; ++column, pixel += 3) {
        const uint16_t holds = IsEmptyMarker(pixel) ? 0 : 1;
        uint16_t* lane = own + kLanes * static_cast<size_t>(column);
        lane[0] = static_cast<uint16_t>(pixel[0] * holds);
        lane[1] = static_cast<uint16_t>(pixel[1] * holds);
        lane[2] = static_cast<uint16_t>(pixel[2] * holds);
        lane[3] = holds;
    }
    const size_t last = kLanes * (static_cast<size_t>(n) - 1);
    for (uint32_t k = 0; k < kLanes; ++k) {
        // The edge columns: their clamped neighbour is themselves.
        sums[k] = static_cast<uint16_t>(own[k] + own[k] + own[n > 1 ? kLanes + k : k]);
        sums[last + k] = static_cast<uint16_t>(own[last + k] + own[last + k] +
                                               own[n > 1 ? last - kLanes + k : last + k]);
    }
    for (size_t i = kLanes; i < last; ++i) {
        sums[i] = static_cast<uint16_t>(own[i - kLanes] + own[i] + own[i + kLanes]);
    }
}

// sum / count by a multiplication, for the blur's totals: at most 9 pixels of 255 each.
constexpr uint32_t kMostPixels = 9;
constexpr uint32_t kLargestSum = kMostPixels * 255;
constexpr uint32_t kShift = 24;
constexpr uint32_t Reciprocal(uint32_t count) {
    return ((1u << kShift) + count - 1) / count;
}
constexpr uint32_t kReciprocals[kMostPixels + 1] = {0,
                                                    Reciprocal(1),
                                                    Reciprocal(2),
                                                    Reciprocal(3),
                                                    Reciprocal(4),
                                                    Reciprocal(5),
                                                    Reciprocal(6),
                                                    Reciprocal(7),
                                                    Reciprocal(8),
                                                    Reciprocal(9)};
constexpr bool ReciprocalsDivideExactly() {
    for (uint32_t count = 1; count <= kMostPixels; ++count) {
        for (uint32_t sum = 0; sum <= kLargestSum; ++sum) {
            if ((uint64_t{sum} * kReciprocals[count]) >> kShift != sum / count) return false;
        }
    }
    return true;
}
static_assert(ReciprocalsDivideExactly());

// Blurs rows first to last - 1 (3 x 3 box, indices clamped, marker pixels left out and copied).
void BlurRows(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t first,
              uint32_t last) {
    // Row sums of rows first - 1 to last, clamped: entry k is row first - 1 + k.
    const uint32_t held = last - first + 2;
    const size_t rowLanes = kLanes * static_cast<size_t>(n);
    std::vector<uint16_t> own(rowLanes), sums(held * rowLanes);
    for (uint32_t k = 0; k < held; ++k) {
        const int64_t row = std::clamp<int64_t>(int64_t{first} - 1 + k, 0, n - 1);
        SumRow(source, n, static_cast<uint32_t>(row), own.data(), sums.data() + k * rowLanes);
    }
    for (uint32_t i = first; i < last; ++i) {
        const uint16_t* above = sums.data() + (i - first) * rowLanes;
        const uint16_t* at = above + rowLanes;
        const uint16_t* below = at + rowLanes;
        const uint8_t* in = source + Offset(i, 0, n);
        uint8_t* out = destination + Offset(i, 0, n);
        for (uint32_t j = 0; j < n; ++j, in += 3, out += 3, above += 4, at += 4, below += 4) {
            if (IsEmptyMarker(in)) {
                CopyPixel(out, in);
                continue;
            }
            const uint32_t reciprocal = kReciprocals[above[3] + at[3] + below[3]];
            for (int c = 0; c < 3; ++c) {
                const uint32_t sum = uint32_t{above[c]} + at[c] + below[c];
                out[c] = static_cast<uint8_t>((uint64_t{sum} * reciprocal) >> kShift);
            }
        }
    }
}

// For every pixel of rows first to last - 1: whether it holds data, and whether any pixel of
// its row within two columns does.
void MarkData(const uint8_t* source, uint32_t n, uint32_t first, uint32_t last, uint8_t* data,
              uint8_t* dataInRow) {
    for (size_t i = size_t{first} * n; i < size_t{last} * n; ++i) {
        data[i] = !IsEmptyMarker(source + 3 * i);
    }
    for (uint32_t row = first; row < last; ++row) {
        const uint8_t* in = data + static_cast<size_t>(row) * n;
        uint8_t* out = dataInRow + static_cast<size_t>(row) * n;
        auto window = [&](uint32_t column) {
            uint8_t any = 0;
            for (uint32_t k = column < 2 ? 0 : column - 2; k <= column + 2 && k < n; ++k) {
                any |= in[k];
            }
            return any;
        };
        for (uint32_t column = 0; column < n && column < 2; ++column) out[column] = window(column);
        for (uint32_t column = 2; column + 2 < n; ++column) {
            out[column] =
                in[column - 2] | in[column - 1] | in[column] | in[column + 1] | in[column + 2];
        }
        for (uint32_t column = n < 4 ? 2 : n - 2; column < n; ++column) {
            out[column] = window(column);
        }
    }
}

void FillRows(const uint8_t* source, uint8_t* destination, uint32_t n, const uint8_t* data,
              const uint8_t* dataInRow, uint32_t first, uint32_t last) {
    const auto holdsData = [&](uint32_t r, uint32_t column) {
        return data[static_cast<size_t>(r) * n + column] != 0;
    };
    // Every neighbour the search may take lies within two rows and two columns.
    const auto dataNear = [&](uint32_t row, uint32_t column) {
        uint8_t any = 0;
        for (uint32_t r = row < 2 ? 0 : row - 2; r <= row + 2 && r < n; ++r) {
            any |= dataInRow[static_cast<size_t>(r) * n + column];
        }
        return any != 0;
    };
    for (uint32_t row = first; row < last; ++row) {
        for (uint32_t column = 0; column < n; ++column) {
            const uint8_t* pixel = source + Offset(row, column, n);
            uint32_t fromRow = 0, fromColumn = 0;
            if (holdsData(row, column)) {
                CopyPixel(destination + Offset(row, column, n), pixel);
            } else if (dataNear(row, column) &&
                       FindNeighbourSource(n, row, column, holdsData, fromRow, fromColumn)) {
                CopyPixel(destination + Offset(row, column, n),
                          source + Offset(fromRow, fromColumn, n));
            }
        }
    }
}

// Calls band(first, last) for bands of rows on up to `threads` threads.
void ForBandsOnThreads(uint32_t n, uint32_t threads,
                       const std::function<void(uint32_t, uint32_t)>& band) {
    const uint32_t bands = (n + kBandRows - 1) / kBandRows;
    RunOnBakeThreads(bands, threads,
                     [&](uint32_t b) { band(b * kBandRows, std::min(n, (b + 1) * kBandRows)); });
}

}  // namespace

void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n) {
    BlurLightmap(source, destination, n, 1);
}

void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t threads) {
    ForBandsOnThreads(n, threads, [&](uint32_t first, uint32_t last) {
        BlurRows(source, destination, n, first, last);
    });
}

void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n) {
    FillEmptyPixels(source, destination, n, 1);
}

void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t threads) {
    // Which pixels hold data is worked out once, then looked up by every neighbour search;
    // a pixel with none within two rows and columns skips the search.
    const size_t pixels = static_cast<size_t>(n) * n;
    std::vector<uint8_t> data(pixels), dataInRow(pixels);
    ForBandsOnThreads(n, threads, [&](uint32_t first, uint32_t last) {
        MarkData(source, n, first, last, data.data(), dataInRow.data());
    });
    ForBandsOnThreads(n, threads, [&](uint32_t first, uint32_t last) {
        FillRows(source, destination, n, data.data(), dataInRow.data(), first, last);
    });
}

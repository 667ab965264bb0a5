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

// The sums of one pixel's row neighbours (left, itself, right, indices clamped at the edges)
// that hold data, per channel, and how many they are. The 3 x 3 box of the blur is three of
// these, from the rows above, at and below (clamped alike), so every sum is the same integer
// the whole box gives.
struct RowSum {
    uint16_t channel[3];
    uint16_t count;
};

void SumRow(const uint8_t* source, uint32_t n, uint32_t row, RowSum* sums) {
    const uint8_t* pixels = source + Offset(row, 0, n);
    auto at = [&](uint32_t column, uint32_t& b, uint32_t& g, uint32_t& r, uint32_t& count) {
        const uint8_t* pixel = pixels + 3 * static_cast<size_t>(column);
        if (IsEmptyMarker(pixel)) return;
        b += pixel[0];
        g += pixel[1];
        r += pixel[2];
        ++count;
    };
    for (uint32_t column = 0; column < n; ++column) {
        uint32_t b = 0, g = 0, r = 0, count = 0;
        at(column == 0 ? 0 : column - 1, b, g, r, count);
        at(column, b, g, r, count);
        at(column + 1 >= n ? n - 1 : column + 1, b, g, r, count);
        sums[column] = {{static_cast<uint16_t>(b), static_cast<uint16_t>(g),
                         static_cast<uint16_t>(r)},
                        static_cast<uint16_t>(count)};
    }
}

// Blurs rows first to last - 1 (3 x 3 box, indices clamped, marker pixels left out and copied).
void BlurRows(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t first,
              uint32_t last) {
    // Row sums of rows first - 1 to last, clamped: entry k is row first - 1 + k.
    const uint32_t held = last - first + 2;
    std::vector<RowSum> sums(static_cast<size_t>(held) * n);
    for (uint32_t k = 0; k < held; ++k) {
        const int64_t row = std::clamp<int64_t>(int64_t{first} - 1 + k, 0, n - 1);
        SumRow(source, n, static_cast<uint32_t>(row), sums.data() + static_cast<size_t>(k) * n);
    }
    for (uint32_t i = first; i < last; ++i) {
        const RowSum* above = sums.data() + static_cast<size_t>(i - first) * n;
        const RowSum* at = above + n;
        const RowSum* below = at + n;
        const uint8_t* in = source + Offset(i, 0, n);
        uint8_t* out = destination + Offset(i, 0, n);
        for (uint32_t j = 0; j < n; ++j, in += 3, out += 3) {
            if (IsEmptyMarker(in)) {
                CopyPixel(out, in);
                continue;
            }
            const uint32_t count = uint32_t{above[j].count} + at[j].count + below[j].count;
            for (int c = 0; c < 3; ++c) {
                const uint32_t sum =
                    uint32_t{above[j].channel[c]} + at[j].channel[c] + below[j].channel[c];
                out[c] = static_cast<uint8_t>(sum / count);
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
        for (uint32_t column = 0; column < n; ++column) {
            uint8_t any = 0;
            for (uint32_t k = column < 2 ? 0 : column - 2; k <= column + 2 && k < n; ++k) {
                any |= in[k];
            }
            out[column] = any;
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
    RunOnBakeThreads(bands, threads, [&](uint32_t b) {
        band(b * kBandRows, std::min(n, (b + 1) * kBandRows));
    });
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

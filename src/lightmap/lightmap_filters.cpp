/*
 * Smooths a lightmap and fills its holes, one n x n pixel grid at a time. Both filters read
 * neighbours from the source while writing the destination, so the two must be separate buffers:
 * working in place would feed already filtered pixels into the ones that follow.
 */
#include "lightmap/lightmap_filters.h"

#include <cstddef>

#include "lightmap/colour_buffer.h"
#include "lightmap/texel_sources.h"

namespace {

size_t Offset(uint32_t row, uint32_t column, uint32_t n) {
    return 3 * (static_cast<size_t>(row) * n + column);
}

// Pulls a neighbour index back onto the grid: with n = 4, -1 becomes 0 and 4 becomes 3. The index
// is signed so that one step before the first row stays negative.
uint32_t Clamp(int64_t index, uint32_t n) {
    return index < 0 ? 0 : index >= n ? n - 1 : static_cast<uint32_t>(index);
}

}  // namespace

void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            const uint8_t* centre = source + Offset(i, j, n);
            uint8_t* out = destination + Offset(i, j, n);
            if (IsEmptyMarker(centre)) {
                CopyPixel(out, centre);
                continue;
            }
            // Indices clamped at the edges: border pixels count more than once.
            uint32_t sum[3] = {0, 0, 0};
            uint32_t count = 0;
            for (int64_t di = -1; di <= 1; ++di) {
                for (int64_t dj = -1; dj <= 1; ++dj) {
                    const uint8_t* pixel =
                        source + Offset(Clamp(int64_t{i} + di, n), Clamp(int64_t{j} + dj, n), n);
                    if (IsEmptyMarker(pixel)) continue;
                    for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
                    ++count;
                }
            }
            // The centre itself holds data, so count is at least 1. The division drops the
            // fraction: a sum of 1000 over 9 pixels gives 111.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
}

void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n) {
    // Asks the source alone, so data spreads no further than one neighbour search in a pass.
    const auto holdsData = [&](uint32_t row, uint32_t column) {
        return !IsEmptyMarker(source + Offset(row, column, n));
    };
    for (uint32_t row = 0; row < n; ++row) {
        for (uint32_t column = 0; column < n; ++column) {
            const uint8_t* pixel = source + Offset(row, column, n);
            uint32_t fromRow = 0, fromColumn = 0;
            if (!IsEmptyMarker(pixel)) {
                CopyPixel(destination + Offset(row, column, n), pixel);
            } else if (FindNeighbourSource(n, row, column, holdsData, fromRow, fromColumn)) {
                CopyPixel(destination + Offset(row, column, n),
                          source + Offset(fromRow, fromColumn, n));
            }
        }
    }
}

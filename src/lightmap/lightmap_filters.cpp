#include "lightmap/lightmap_filters.h"

#include <cstddef>
#include <functional>

#include "lightmap/bake_threads.h"
#include "lightmap/colour_buffer.h"
#include "lightmap/texel_sources.h"

namespace {

size_t Offset(uint32_t row, uint32_t column, uint32_t n) {
    return 3 * (static_cast<size_t>(row) * n + column);
}

uint32_t Clamp(int64_t index, uint32_t n) {
    return index < 0 ? 0 : index >= n ? n - 1 : static_cast<uint32_t>(index);
}

// One blurred pixel; `clamped` when a neighbour may lie beyond an edge.
template <bool clamped>
void BlurPixel(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t i, uint32_t j) {
    const uint8_t* centre = source + Offset(i, j, n);
    uint8_t* out = destination + Offset(i, j, n);
    if (IsEmptyMarker(centre)) {
        CopyPixel(out, centre);
        return;
    }
    // Indices clamped at the edges: border pixels count more than once.
    uint32_t sum[3] = {0, 0, 0};
    uint32_t count = 0;
    for (int64_t di = -1; di <= 1; ++di) {
        for (int64_t dj = -1; dj <= 1; ++dj) {
            const uint8_t* pixel =
                clamped ? source + Offset(Clamp(int64_t{i} + di, n), Clamp(int64_t{j} + dj, n), n)
                        : centre + 3 * (di * int64_t{n} + dj);
            if (IsEmptyMarker(pixel)) continue;
            for (int c = 0; c < 3; ++c) sum[c] += pixel[c];
            ++count;
        }
    }
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / count);
}

void BlurRow(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t i) {
    if (i == 0 || i + 1 >= n || n < 3) {
        for (uint32_t j = 0; j < n; ++j) BlurPixel<true>(source, destination, n, i, j);
        return;
    }
    BlurPixel<true>(source, destination, n, i, 0);
    for (uint32_t j = 1; j + 1 < n; ++j) BlurPixel<false>(source, destination, n, i, j);
    BlurPixel<true>(source, destination, n, i, n - 1);
}

void FillRow(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t row) {
    const auto holdsData = [&](uint32_t r, uint32_t column) {
        return !IsEmptyMarker(source + Offset(r, column, n));
    };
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

// Rows in bands of this many, handed to the threads.
constexpr uint32_t kBandRows = 16;

void ForRowsOnThreads(uint32_t n, uint32_t threads, const std::function<void(uint32_t)>& row) {
    const uint32_t bands = (n + kBandRows - 1) / kBandRows;
    RunOnBakeThreads(bands, threads, [&](uint32_t band) {
        for (uint32_t i = band * kBandRows; i < n && i < (band + 1) * kBandRows; ++i) row(i);
    });
}

}  // namespace

void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) BlurRow(source, destination, n, i);
}

void BlurLightmap(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t threads) {
    ForRowsOnThreads(n, threads, [&](uint32_t i) { BlurRow(source, destination, n, i); });
}

void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n) {
    for (uint32_t row = 0; row < n; ++row) FillRow(source, destination, n, row);
}

void FillEmptyPixels(const uint8_t* source, uint8_t* destination, uint32_t n, uint32_t threads) {
    ForRowsOnThreads(n, threads, [&](uint32_t row) { FillRow(source, destination, n, row); });
}

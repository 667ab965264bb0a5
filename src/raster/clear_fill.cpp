/*
 * Writes constant values over a rectangle of the colour target, the depth buffer or both, limited
 * to a range of rows. Disjoint row ranges touch disjoint rows, so one fill can be split among
 * threads. Each row is filled separately, colour before depth.
 */
#include "raster/clear_fill.h"

#include <algorithm>
#include <cstring>

namespace platform::raster {

namespace {

// Sets `count` 16-bit values; a memset where both bytes are alike (black, the far depth), which
// is many times faster than the element loop.
void FillValues(uint16_t* values, size_t count, uint16_t value) {
    if ((value >> 8) == (value & 0xFF)) {
        memset(values, value & 0xFF, count * sizeof(uint16_t));
    } else {
        std::fill(values, values + count, value);
    }
}

}  // namespace

void FillRows(const ClearFill& fill, RowRange rows) {
    // Rows 100 to 200 against a rectangle from 150 to 400 leave 150 to 200; without overlap the
    // loop does not run. Columns are not limited here, so the rectangle must lie within the row.
    const int first = std::max(rows.first, fill.rect.top);
    const int end = std::min(rows.end, fill.rect.bottom);
    const int left = fill.rect.left;
    // A right edge before the left gives width 0 instead of wrapping to a huge unsigned count.
    const size_t width = static_cast<size_t>(std::max(fill.rect.right - left, 0));
    for (int y = first; y < end; ++y) {
        if (fill.target) {
            auto* row = reinterpret_cast<uint16_t*>(fill.target +
                                                    static_cast<size_t>(y) * fill.targetPitch);
            FillValues(row + left, width, fill.pixel);
        }
        if (fill.depth) {
            uint8_t* row = fill.depth + static_cast<size_t>(y) * fill.depthPitch;
            if (fill.depth32) {
                // The pitch counts bytes but `left` counts values, so it is added after the cast.
                auto* values = reinterpret_cast<uint32_t*>(row) + left;
                std::fill(values, values + width, fill.depthValue);
            } else {
                FillValues(reinterpret_cast<uint16_t*>(row) + left, width,
                           static_cast<uint16_t>(fill.depthValue));
            }
        }
    }
}

}  // namespace platform::raster

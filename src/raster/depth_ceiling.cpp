/*
 * Answers whether every stored depth under a span of columns is below a given value, using the
 * highest depth of whole tiles. AllBelow walks the tiles the span touches and has TileHighest scan
 * the buffer for those not yet known in the current generation. The answer errs towards false,
 * since a high depth elsewhere in a tile also counts.
 */
#include "raster/depth_ceiling.h"

#include <emmintrin.h>

#include <algorithm>

namespace platform::raster {

namespace {

uint32_t HighestIn(const uint32_t* row, int count) {
    uint32_t highest = 0;
    for (int x = 0; x < count; ++x) highest = std::max(highest, row[x]);
    return highest;
}

uint32_t HighestIn(const uint16_t* row, int count) {
    uint32_t highest = 0;
    int x = 0;
    if (count >= 8) {
        // Unsigned 16-bit maxima on SSE2: a + (b - a, saturated at 0).
        __m128i most = _mm_setzero_si128();
        for (; x + 8 <= count; x += 8) {
            const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            // Per lane, with 5 held, a 9 adds 4 and gives 9, while a 3 adds 0 and leaves 5.
            most = _mm_adds_epu16(most, _mm_subs_epu16(values, most));
        }
        alignas(16) uint16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), most);
        for (const uint16_t lane : lanes) highest = std::max<uint32_t>(highest, lane);
    }
    // Takes what the blocks of eight leave over: of 20 values, the last 4.
    for (; x < count; ++x) highest = std::max<uint32_t>(highest, row[x]);
    return highest;
}

template <typename DepthType>
uint32_t HighestIn(const PixelState& s, int first, int end, int left, int right) {
    uint32_t highest = 0;
    for (int y = first; y < end; ++y) {
        const auto* row =
            reinterpret_cast<const DepthType*>(s.depth + static_cast<size_t>(y) * s.depthPitch);
        highest = std::max(highest, HighestIn(row + left, right - left));
    }
    return highest;
}

}  // namespace

uint32_t DepthCeiling::TileHighest(const PixelState& s, int tile) const {
    // A tile ends at the row's end; the pitch may hold a column of padding, which only widens
    // the bound.
    const int columns = static_cast<int>(s.depthPitch / (s.depth32 ? 4 : 2));
    const int left = tile * kTileColumns;
    const int right = std::min(left + kTileColumns, columns);
    return s.depth32 ? HighestIn<uint32_t>(s, first_, end_, left, right)
                     : HighestIn<uint16_t>(s, first_, end_, left, right);
}

bool DepthCeiling::AllBelow(const PixelState& s, uint32_t value, int left, int right) {
    for (int tile = left / kTileColumns; tile <= (right - 1) / kTileColumns; ++tile) {
        // Tiles past the arrays have no remembered maximum, so they get the cautious answer.
        if (tile >= kMaxTiles) return false;
        // A remembered maximum stays a valid bound while depths only fall; if they can rise, the
        // generation must change first.
        if (known_[tile] != generation_) {
            highest_[tile] = TileHighest(s, tile);
            known_[tile] = generation_;
        }
        // Equal counts as not below, so a highest depth of 500 fails for value 500 and passes for
        // 501.
        if (highest_[tile] >= value) return false;
    }
    return true;
}

}  // namespace platform::raster

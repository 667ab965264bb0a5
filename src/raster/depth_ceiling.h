#pragma once

#include <cstdint>

#include "raster/pixel_pipeline.h"

namespace platform::raster {

// Upper bounds of the depth values held in a band of rows, a tile of kTileColumns columns at
// a time, each worked out when first asked for. Pixels whose nearest depth value lies above
// the bound of every tile under them all fail the depth test.
// A depth write never raises a value (a pixel is written only where its value is not above
// the one held), so the bounds stay upper bounds while primitives are drawn; a clear raises
// values, so Forget must follow it. Forgetting after depth writes keeps the bounds close.
class DepthCeiling {
public:
    static constexpr int kTileColumns = 16;
    // Columns beyond kMaxTiles tiles have no bound.
    static constexpr int kMaxTiles = 512;

    // The rows first <= y < end.
    DepthCeiling(int first, int end) : first_(first), end_(end) {}

    void Forget() { ++generation_; }

    // True when every depth value in columns [left, right) of the rows lies below `value`;
    // left < right, both within the depth surface of `s`.
    bool AllBelow(const PixelState& s, uint32_t value, int left, int right);

private:
    uint32_t TileHighest(const PixelState& s, int tile) const;

    int first_, end_;
    uint32_t generation_ = 1;
    uint32_t known_[kMaxTiles] = {};
    uint32_t highest_[kMaxTiles];
};

}  // namespace platform::raster

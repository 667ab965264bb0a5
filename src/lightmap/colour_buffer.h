#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// size x size pixels of blue, green, red bytes, row-major without row padding; row j and
// column k belong to texel row j and column k of a lightmap.
class ColourBuffer {
public:
    // Zero-filled. Returns 0 and logs when the memory cannot be had.
    int Allocate(uint32_t size);

    uint32_t size() const { return size_; }
    uint8_t* data() { return pixels_.get(); }
    const uint8_t* data() const { return pixels_.get(); }
    uint8_t* Pixel(uint32_t row, uint32_t column) {
        return pixels_.get() + 3 * (static_cast<size_t>(row) * size_ + column);
    }

private:
    std::unique_ptr<uint8_t[]> pixels_;
    uint32_t size_ = 0;
};

// The pixel that holds no data: blue 255, green 0, red 255.
inline constexpr uint8_t EmptyMarker[3] = {255, 0, 255};

inline bool IsEmptyMarker(const uint8_t* pixel) {
    return pixel[0] == EmptyMarker[0] && pixel[1] == EmptyMarker[1] && pixel[2] == EmptyMarker[2];
}

inline void CopyPixel(uint8_t* to, const uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
}

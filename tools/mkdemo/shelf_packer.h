#pragma once

#include <cstdint>
#include <vector>

namespace mkdemo {

// Places rectangles in rows ("shelves") inside a square, keeping `gap` free cells between
// neighbours and at least `edge` free cells along the square's border.
class ShelfPacker {
public:
    ShelfPacker(uint32_t size, uint32_t gap, uint32_t edge);
    // Finds room for a width x height rectangle and returns its corner; false when it does not fit.
    bool Place(uint32_t width, uint32_t height, uint32_t& x, uint32_t& y);
    bool empty() const { return shelves_.empty(); }

private:
    struct Shelf {
        uint32_t y, height, nextX;
    };
    uint32_t size_, gap_, edge_;
    uint32_t nextY_;
    std::vector<Shelf> shelves_;
};

}  // namespace mkdemo

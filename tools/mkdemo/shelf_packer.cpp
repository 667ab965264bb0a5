/*
 * Packs rectangles into a square by filling shelves from left to right and opening a new shelf
 * after the last one when none has room; shelves keep their height and are never freed, so the
 * result depends on the order of calls.
 */
#include "mkdemo/shelf_packer.h"

namespace mkdemo {

ShelfPacker::ShelfPacker(uint32_t size, uint32_t gap, uint32_t edge)
    : size_(size), gap_(gap), edge_(edge), nextY_(edge) {}

bool ShelfPacker::Place(uint32_t width, uint32_t height, uint32_t& x, uint32_t& y) {
    // The lowest shelf that takes the rectangle wastes the least height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (height > shelf.height || shelf.nextX + width + edge_ > size_) continue;
        if (!best || shelf.height < best->height) best = &shelf;
    }
    if (!best) {
        // Both limits are checked before anything changes, so a failed call leaves the packer as
        // it was.
        if (nextY_ + height + edge_ > size_ || edge_ + width + edge_ > size_) return false;
        shelves_.push_back({nextY_, height, edge_});
        nextY_ += height + gap_;
        best = &shelves_.back();
    }
    x = best->nextX;
    y = best->y;
    best->nextX += width + gap_;
    return true;
}

}  // namespace mkdemo

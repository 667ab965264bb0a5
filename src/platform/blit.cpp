/*
 * Copies a surface row by row, stepping each side by its own pitch.
 */
#include "platform/blit.h"

#include <cstring>

namespace platform {

bool BltFast(Surface& destination, uint32_t x, uint32_t y, const Surface& source) {
    // Testing x first keeps the unsigned subtraction from wrapping: at width 640 and x 600, a
    // source up to 40 wide passes.
    if (!(destination.format() == source.format()) || x > destination.width() ||
        source.width() > destination.width() - x || y > destination.height() ||
        source.height() > destination.height() - y) {
        return false;
    }
    const uint32_t bytes = source.format().bitsPerPixel / 8;
    for (uint32_t row = 0; row < source.height(); ++row) {
        memcpy(destination.bits() + static_cast<size_t>(y + row) * destination.pitch() + x * bytes,
               source.bits() + static_cast<size_t>(row) * source.pitch(),
               static_cast<size_t>(source.width()) * bytes);
    }
    return true;
}

}  // namespace platform

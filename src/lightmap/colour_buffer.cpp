/*
 * Replaces the buffer's pixels; the old ones are freed only after the new allocation, even a
 * failed one.
 */
#include "lightmap/colour_buffer.h"

#include <new>

#include "base/log.h"

int ColourBuffer::Allocate(uint32_t size) {
    const size_t bytes = 3 * static_cast<size_t>(size) * size;
    pixels_.reset(new (std::nothrow) uint8_t[bytes]());
    if (!pixels_) {
        size_ = 0;
        LogMessage("Failed alloc mem\n");
        return 0;
    }
    size_ = size;
    return 1;
}

#pragma once

#include <cstdint>

#include "pixels/surface.h"

namespace platform {

// Copies the whole source to (x, y) of the destination, unscaled. Nothing is clipped: when the
// source does not fit entirely, or the pixel formats differ, nothing is copied and the call
// fails.
bool BltFast(Surface& destination, uint32_t x, uint32_t y, const Surface& source);

}  // namespace platform

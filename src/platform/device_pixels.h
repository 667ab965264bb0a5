#pragma once

#include <cstdint>

namespace platform {

// A length or coordinate in the desktop's logical units as device pixels, for a screen that
// shows `ratio` device pixels per unit (1, 1.25, 1.5, 2...): the nearest whole pixel.
int32_t DevicePixels(double logical, double ratio);

}  // namespace platform

/*
 * Scales and rounds halves away from zero: 3 units at ratio 1.5 give 5 pixels.
 */
#include "platform/device_pixels.h"

#include <cmath>

namespace platform {

int32_t DevicePixels(double logical, double ratio) {
    return static_cast<int32_t>(std::lround(logical * ratio));
}

}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

// Milliseconds of a monotonic clock as an unsigned 32-bit value. It wraps after about 49 days,
// so compare times only by unsigned difference (later - earlier).
uint32_t MillisecondClock();

}  // namespace platform

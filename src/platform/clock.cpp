/*
 * Reads the steady clock, which changes to the system time do not move.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {

uint32_t MillisecondClock() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace platform

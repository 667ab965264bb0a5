#pragma once

#include <cstdint>

namespace platform {

// The PC set-1 scan code (extended keys with 0x80 added) of a Linux input-event key code, or 0
// for keys that have none. Codes 1 to 88 are the set-1 codes themselves.
uint8_t ScanCodeFromEvdev(uint32_t evdevCode);

// X servers number their keys as the input-event code plus 8.
uint8_t ScanCodeFromXKeycode(uint32_t xKeycode);

}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

// A 128-bit identifier of a display driver or a 3D device.
struct Guid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
    bool operator==(const Guid&) const = default;
};

}  // namespace platform

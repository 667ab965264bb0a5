#pragma once

#include <cstdint>

#include "platform/display.h"
#include "platform/guid.h"
#include "platform/renderer3d.h"

constexpr uint32_t kMaxDrivers = 10;
constexpr uint32_t kMaxDevices = 10;
constexpr uint32_t kMaxModes = 50;
constexpr uint32_t kNameBytes = 50;

struct DeviceInfo {
    char name[kNameBytes];
    platform::Guid guid;
    platform::ZBufferFormat zBufferFormat;
};

struct ModeInfo {
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;
};

// A driver that can run the editor: its 3D devices that render to 16 bits with a 16-bit
// z-buffer, and its display modes of the wanted depth.
struct DriverInfo {
    char description[kNameBytes];
    platform::Guid guid;
    platform::Guid* guidPtr;  // null for the primary display driver
    uint32_t deviceCount;
    uint32_t modeCount;
    DeviceInfo devices[kMaxDevices];
    ModeInfo modes[kMaxModes];
    uint32_t preferredMode;  // the mode of the wanted size, else 0
};

extern DriverInfo drivers[kMaxDrivers];
extern uint32_t driverCount;

// Checks the version, walks every driver, logs what it finds and rejects, and takes the first
// driver, its first device and its mode of the wanted size. The render size and clientRect
// come from the window's client area. Returns 1, or 0 when nothing can run the editor.
int ChooseDevice();

// Enumeration steps, one call per driver, display mode, device and z-buffer format. Each
// returns whether the enumeration goes on.
bool EnumDriverCallback(const platform::Guid* guid, const char* description, const char* name);
bool EnumModeCallback(const platform::DisplayMode& mode, DriverInfo& driver);
bool EnumDeviceCallback(const char* description, const char* name,
                        const platform::DeviceDescription& device, DriverInfo& driver);
bool EnumZBufferCallback(const platform::ZBufferFormat& format, DeviceInfo& device, bool& found);

// Gives every recorded device of the driver its z-buffer format; 0 (logged) when one has none.
int FindZBufferFormats(const platform::Renderer3D& renderer, DriverInfo& driver);

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/display.h"
#include "platform/guid.h"
#include "platform/software_device.h"

namespace platform {

// What a 3D device can do.
constexpr uint32_t kDeviceRasterizes = 0x80000;      // draws the pixels itself
constexpr uint32_t kDeviceDrawsPrimitives = 0x2000;  // takes the draw calls directly

// Bit depths, as sets of bits.
constexpr uint32_t kDepthBits16 = 0x400;
constexpr uint32_t kDepthBits24 = 0x200;
constexpr uint32_t kDepthBits32 = 0x100;

struct DeviceDescription {
    Guid guid;
    uint32_t caps;
    uint32_t renderDepths;  // depths of the targets it draws into
    uint32_t zBufferDepths;
};

// The 3D side of a display driver: the devices it offers and their z-buffer formats.
class Renderer3D {
public:
    explicit Renderer3D(std::shared_ptr<DisplayDriver> driver) : driver_(std::move(driver)) {}

    // Calls back with the description, the name and the capabilities of every device until
    // the callback returns false.
    void EnumDevices(const std::function<bool(const char* description, const char* name,
                                              const DeviceDescription& device)>& callback) const;
    // The z-buffer formats of the device, best first, until the callback returns false.
    void EnumZBufferFormats(const Guid& device,
                            const std::function<bool(const ZBufferFormat&)>& callback) const;

    // A device drawing into the target with the depth buffer attached to it; null when the
    // GUID names no device or the target has no suitable depth buffer.
    std::unique_ptr<SoftwareDevice> CreateDevice(const Guid& device, const SurfaceRef& target);

private:
    std::shared_ptr<DisplayDriver> driver_;
};

}  // namespace platform

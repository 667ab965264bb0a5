/*
 * Walks the display drivers, collects the modes, devices and z-buffer formats of each in a fixed
 * table, and copies the first complete entry into the shared device context for DDInit and
 * D3DInit. The context's width, height and depth must hold the wanted mode beforehand, because the
 * mode step compares against them. They are overwritten once a driver has been chosen. A driver
 * counts only after its modes, devices and formats have all passed, so the final choice can index
 * the first entry without further checks.
 */
#include "graphics/device_choice.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "graphics/device_context.h"
#include "graphics/version_probe.h"

// An entry's guidPtr may point into that same entry, so a plain copy of it would still refer to
// the table.
DriverInfo drivers[kMaxDrivers];
uint32_t driverCount;

namespace {

constexpr uint32_t kMinZBufferBits = 16;

// At most 49 characters and always terminated.
void CopyName(char (&to)[kNameBytes], const char* from) {
    // A longer name is cut to fit, and a null one becomes an empty string.
    snprintf(to, sizeof to, "%s", from ? from : "");
}

}  // namespace

bool EnumModeCallback(const platform::DisplayMode& mode, DriverInfo& driver) {
    if (mode.bitsPerPixel != deviceContext.depth) return true;
    // Once the table is full, further modes are dropped, even one of the wanted size;
    // preferredMode then keeps its earlier value.
    if (driver.modeCount >= kMaxModes) return true;
    driver.modes[driver.modeCount] = {mode.width, mode.height, mode.bitsPerPixel};
    LogMessage("Found mode: %u x %u x %u\n", mode.width, mode.height, mode.bitsPerPixel);
    if (mode.width == deviceContext.width && mode.height == deviceContext.height) {
        // The index is taken before the count goes up: a match stored as the third mode gives 2.
        // If several modes match, the last one wins.
        driver.preferredMode = driver.modeCount;
    }
    ++driver.modeCount;
    return true;
}

bool EnumDeviceCallback(const char* description, const char* name,
                        const platform::DeviceDescription& device, DriverInfo& driver) {
    LogMessage("Device - %s: %s\n", name, description);
    if (!(device.caps & platform::kDeviceRasterizes) ||
        !(device.caps & platform::kDeviceDrawsPrimitives)) {
        LogMessage("Not hardware device\n");
    } else if (!(device.renderDepths & platform::kDepthBits16)) {
        LogMessage("Device cannot render 16 bits\n");
    } else {
        LogMessage("Device can render 16 bits - OK\n");
        if (!(device.zBufferDepths & platform::kDepthBits16)) {
            LogMessage("No 16-bit Z buffer\n");
        } else {
            LogMessage("16-bit Z buffer - OK\n");
            // A device beyond the table's size is still logged as suitable but not stored.
            if (driver.deviceCount < kMaxDevices) {
                DeviceInfo& info = driver.devices[driver.deviceCount];
                info = DeviceInfo{};
                CopyName(info.name, name);
                info.guid = device.guid;
                ++driver.deviceCount;
            }
        }
    }
    return true;
}

bool EnumZBufferCallback(const platform::ZBufferFormat& format, DeviceInfo& device, bool& found) {
    if ((format.flags & platform::kFormatZBuffer) && format.depthBits >= kMinZBufferBits) {
        device.zBufferFormat = format;
        found = true;
        // Stopping here keeps the first format that fits: if 16 bits is offered before 24, the
        // 16-bit one is used.
        return false;
    }
    return true;
}

int FindZBufferFormats(const platform::Renderer3D& renderer, DriverInfo& driver) {
    for (uint32_t i = 0; i < driver.deviceCount; ++i) {
        DeviceInfo& device = driver.devices[i];
        bool found = false;
        renderer.EnumZBufferFormats(device.guid, [&](const platform::ZBufferFormat& format) {
            return EnumZBufferCallback(format, device, found);
        });
        // One device without a format rejects the whole driver, even if its other devices have
        // one. This ensures that whichever device is taken later has a usable format.
        if (!found) {
            LogMessage("No suitable Z buffer format found for %s\n", device.name);
            return 0;
        }
    }
    return 1;
}

bool EnumDriverCallback(const platform::Guid* guid, const char* description, const char* name) {
    // The table is full: later drivers are not examined.
    if (driverCount >= kMaxDrivers) return false;
    LogMessage("Driver - %s: %s\n", name, description);
    // The slot is claimed only when the count goes up at the end. A rejected driver leaves its
    // data behind, so the next one clears and reuses the same slot; if the first driver fails, the
    // second also lands in entry 0.
    DriverInfo& driver = drivers[driverCount];
    driver = DriverInfo{};
    CopyName(driver.description, description);
    if (guid) {
        driver.guid = *guid;
        // Points at the entry's own copy, so it does not depend on how long the enumeration keeps
        // its argument.
        driver.guidPtr = &driver.guid;
    }

    std::shared_ptr<platform::DisplayDriver> display = platform::DisplayDriver::Create(guid);
    if (!display) {
        LogMessage("Failed creating DDraw object\n");
    } else {
        display->EnumDisplayModes(
            [&](const platform::DisplayMode& mode) { EnumModeCallback(mode, driver); });
        // Modes are checked before the 3D devices, so a driver without the wanted depth is dropped
        // before its renderer is queried.
        if (driver.modeCount == 0) {
            LogMessage("No %u-bit display mode found\n", deviceContext.depth);
        } else {
            std::shared_ptr<platform::Renderer3D> renderer = display->QueryRenderer3D();
            renderer->EnumDevices([&](const char* deviceDescription, const char* deviceName,
                                      const platform::DeviceDescription& device) {
                return EnumDeviceCallback(deviceDescription, deviceName, device, driver);
            });
            if (driver.deviceCount == 0) {
                LogMessage("No suitable device found\n");
            } else if (FindZBufferFormats(*renderer, driver)) {
                ++driverCount;
            }
        }
    }
    LogMessage("\n");
    return true;
}

int ChooseDevice() {
    LogMessage("DX version checking\n");
    const uint32_t version = ProbeDirectXVersion();
    if (version < kVersion7) {
        LogMessage("Error: need DX 7.0 or above!\n");
        return 0;
    }
    LogMessage("DirectX 0x%X is installed - OK\n\n", version);
    LogMessage("Finding device\n");
    LogMessage("\n");

    // The callback appends at this count, so a repeated call has to start again from zero.
    driverCount = 0;
    platform::EnumerateDisplayDrivers(EnumDriverCallback);
    if (driverCount == 0) {
        LogMessage("No suitable drivers found\n");
        return 0;
    }

    DriverInfo& driver = drivers[0];
    const DeviceInfo& device = driver.devices[0];
    // Without a mode of the wanted size the index is 0, the first mode of the wanted depth. An
    // accepted driver has at least one.
    const ModeInfo& mode = driver.modes[driver.preferredMode];
    LogMessage("Using driver: %s\n", driver.description);
    LogMessage("Using device: %s\n", device.name);
    LogMessage("Display mode: %u x %u x %u\n", mode.width, mode.height, mode.bitsPerPixel);
    LogMessage("\n");

    if (driver.guidPtr) {
        deviceContext.driverGuid = driver.guid;
        // The context points to its own copy of the identifier, which DDInit passes on whenever
        // the display objects are made again.
        deviceContext.driverGuidPtr = &deviceContext.driverGuid;
    } else {
        deviceContext.driverGuidPtr = nullptr;
    }
    deviceContext.deviceGuid = device.guid;
    deviceContext.zBufferFormat = device.zBufferFormat;
    deviceContext.width = mode.width;
    deviceContext.height = mode.height;
    deviceContext.depth = mode.bitsPerPixel;

    platform::Window& window = *deviceContext.window;
    window.ClientOrigin(deviceContext.clientRect.left, deviceContext.clientRect.top);
    // Replaces the mode's size set just above, so only the depth of the chosen mode lasts.
    window.ClientSize(deviceContext.width, deviceContext.height);
    // The right and bottom edges lie one past the last pixel: a left edge of 100 and a width of
    // 640 give 740.
    deviceContext.clientRect.right =
        deviceContext.clientRect.left + static_cast<int32_t>(deviceContext.width);
    deviceContext.clientRect.bottom =
        deviceContext.clientRect.top + static_cast<int32_t>(deviceContext.height);
    return 1;
}

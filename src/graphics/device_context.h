#pragma once

#include <cstdint>
#include <memory>

#include "pixels/surface.h"
#include "platform/display.h"
#include "platform/guid.h"
#include "platform/input.h"
#include "platform/renderer3d.h"
#include "platform/software_device.h"
#include "platform/window.h"

namespace platform {
class WindowSystem;
}

// Everything the drawing goes through: the window, the frame gates, the render size and
// projection values, the chosen driver and device, and one reference to each of the eight
// objects of the display, 3D and input layers. Release stages drop only what is set.
struct DeviceContext {
    platform::WindowSystem* instance;
    platform::Window* window;
    uint32_t ready;             // 1 while the objects exist and may be used
    uint32_t active;            // 1 while the window is active and not minimised
    platform::Rect clientRect;  // the client area in screen coordinates
    uint32_t width;
    uint32_t height;
    uint32_t depth;  // display bits per pixel sought by the device choice
    float fieldOfView;
    float nearPlane;
    float farPlane;
    uint32_t clearColor;
    platform::Guid driverGuid;
    platform::Guid* driverGuidPtr;  // null: the primary display driver
    platform::Guid deviceGuid;
    platform::ZBufferFormat zBufferFormat;
    std::shared_ptr<platform::DisplayDriver> directDraw;
    std::shared_ptr<platform::PrimarySurface> primary;
    platform::SurfaceRef backBuffer;
    platform::SurfaceRef zBuffer;
    std::shared_ptr<platform::Renderer3D> direct3D;
    std::unique_ptr<platform::SoftwareDevice> device;
    std::unique_ptr<platform::InputSystem> directInput;
    std::unique_ptr<platform::KeyboardDevice> keyboard;
};

extern DeviceContext deviceContext;

constexpr uint32_t kDefaultWidth = 800;
constexpr uint32_t kDefaultHeight = 600;
constexpr uint32_t kDisplayDepth = 16;
constexpr float kFieldOfView = 1.3962634f;  // 80 degrees
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 2000.0f;

// Empties every field and sets the defaults: 800 x 600 at 16 bits, 80 degrees, planes 1 and
// 2000.
void ResetDeviceContext();

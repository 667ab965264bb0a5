#include "preview.h"

#include "graphics/device_context.h"
#include "level/screenshot.h"
#include "platform/software_device.h"
#include "render/camera.h"
#include "render/device_states.h"
#include "render/frame_render.h"
#include "render/logo.h"
#include "world/level_lightmaps.h"

int WritePreview(const std::string& path, const PreviewCamera& view) {
    // The editor's default window: its size, projection and the start-up device states.
    auto backBuffer =
        platform::Surface::Create(kDefaultWidth, kDefaultHeight, platform::PixelFormat::Rgb565());
    auto device = platform::SoftwareDevice::Create(
        backBuffer, platform::Surface::Create(kDefaultWidth, kDefaultHeight,
                                              platform::SoftwareDevice::DepthFormat(16)));
    if (!device) return 0;
    ApplyStartupDeviceStates(*device, kFieldOfView, kNearPlane, kFarPlane);
    PlaceCamera(*device, view.position, view.yawDegrees * kRadiansPerDegree,
                view.pitchDegrees * kRadiansPerDegree);

    device->BeginScene();
    device->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
    RenderFrame(*device, levelLightmaps.tables);
    device->EndScene();
    DrawLogo(*backBuffer, kDefaultHeight);
    return SaveSurfaceBmp(*backBuffer, path.c_str());
}

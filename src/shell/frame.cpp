#include "shell/frame.h"

#include "base/key_state.h"
#include "base/pending_key.h"
#include "editing/light_commands.h"
#include "graphics/device_context.h"
#include "level/screenshot.h"
#include "level/textures.h"
#include "platform/blit.h"
#include "render/camera.h"
#include "render/frame_render.h"
#include "shell/bounce_build.h"
#include "shell/busy_signal.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

uint32_t screenshotCounter = 1;

namespace {

constexpr uint32_t kLogoX = 5;
constexpr uint32_t kLogoBottomGap = 107;  // logo height plus 5 pixels

// The build flags of a pending key, or 0 when it orders no build.
uint32_t BuildFlagsOf(uint32_t key) {
    switch (key) {
        case 'Q':
            return kBuildStatic | kBuildDynamic;
        case 'J':
            return kBuildDynamic;
        case 'K':
            return kBuildStatic;
        default:
            return 0;
    }
}

}  // namespace

void RunFrame() {
    DeviceContext& dc = deviceContext;
    platform::SoftwareDevice& device = *dc.device;
    // Results of the per-frame calls are not examined: a failed one only spoils this frame.
    dc.keyboard->GetDeviceState(keyState);
    UpdateCamera(device);
    ProcessLightCommands();

    if (const uint32_t flags = BuildFlagsOf(pendingKey)) {
        StartBusySignal();
        BuildLightmaps(flags);
        StopBusySignal();
    } else if (TakeBounceBuildRequest()) {
        BuildWithBounceLight();
    }

    device.BeginScene();
    // Cleared in the scene, each drawing thread clears its rows just before drawing on them.
    device.Clear(platform::kClearTarget | platform::kClearZBuffer, dc.clearColor, 1.0f);
    RenderFrame(device, levelLightmaps.tables);
    device.EndScene();

    if (logoSurface)
        platform::BltFast(*dc.backBuffer, kLogoX, dc.height - kLogoBottomGap, *logoSurface);
    dc.primary->Blt(*dc.backBuffer, dc.clientRect);

    if (pendingKey == 'D') {
        SaveScreenshot(*dc.backBuffer, screenshotCounter);
        ++screenshotCounter;
    }
    pendingKey = 0;
}

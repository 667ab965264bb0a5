/*
 * Builds the 3D device on the display object and back buffer that DDInit leaves in the shared
 * device context, so DDInit has to succeed first.
 */
#include "graphics/d3d_init.h"

#include "base/log.h"
#include "graphics/device_context.h"
#include "graphics/stage_failure.h"
#include "render/device_states.h"

int D3DInit() {
    DeviceContext& dc = deviceContext;
    LogMessage("D3DInit\n");
    dc.direct3D = dc.directDraw->QueryRenderer3D();
    dc.device = dc.direct3D->CreateDevice(dc.deviceGuid, dc.backBuffer);
    if (!dc.device) return FailStage("Failed creating Device3\n");
    if (!dc.device->SetViewport({0, 0, dc.width, dc.height, 0.0f, 1.0f})) {
        return FailStage("Failed setting viewport parameters\n");
    }
    ApplyStartupDeviceStates(*dc.device, dc.fieldOfView, dc.nearPlane, dc.farPlane);
    LogMessage("\n");
    return 1;
}

void D3DCleanup() {
    DeviceContext& dc = deviceContext;
    LogMessage("D3DCleanup\n");
    LogMessage("\n");
    // The device goes before the renderer that created it; resetting an empty pointer does
    // nothing.
    dc.device.reset();
    dc.direct3D.reset();
}

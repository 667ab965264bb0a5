/*
 * Creates the display objects in the shared device context, each step relying on the ones before
 * it, and releases them again. The driver, z-buffer format and size must already be in the
 * context, since ChooseDevice fills them in before the first call.
 */
#include "graphics/dd_init.h"

#include "base/log.h"
#include "graphics/device_context.h"
#include "graphics/stage_failure.h"
#include "graphics/video_memory.h"

int DDInit() {
    DeviceContext& dc = deviceContext;
    LogMessage("DDInit\n");
    // A null pointer here selects the primary display driver.
    dc.directDraw = platform::DisplayDriver::Create(dc.driverGuidPtr);
    if (!dc.directDraw) return FailStage("Failed creating DD7 obj\n");
    LogMessage("Vid memory status at start\n");
    ReportVideoMemory(*dc.directDraw);
    if (!dc.directDraw->SetCooperativeLevel(dc.window, platform::kCooperateNormal)) {
        return FailStage("Failed setting dd4 coop level (NORMAL)\n");
    }
    dc.primary = dc.directDraw->CreatePrimarySurface();
    if (!dc.primary) return FailStage("Failed creating prim surface\n");
    // The back buffer and z-buffer take the same size from the context, so a changed client size
    // needs both made again.
    dc.backBuffer = dc.directDraw->CreatePlainSurface(dc.width, dc.height);
    if (!dc.backBuffer) return FailStage("Failed creating bb\n");
    dc.zBuffer = dc.directDraw->CreateDepthSurface(dc.width, dc.height, dc.zBufferFormat);
    if (!dc.zBuffer) return FailStage("Failed creating Z buffer\n");
    if (!dc.directDraw->AttachDepthBuffer(dc.backBuffer, dc.zBuffer)) {
        return FailStage("Failed attaching Z buffer\n");
    }
    // The screen keeps the clipper; we need no reference of our own.
    std::shared_ptr<platform::Clipper> clipper = dc.directDraw->CreateClipper();
    clipper->SetWindow(dc.window);
    dc.primary->SetClipper(clipper);
    LogMessage("\n");
    return 1;
}

void DDCleanup() {
    DeviceContext& dc = deviceContext;
    LogMessage("DDCleanup\n");
    LogMessage("\n");
    // The surfaces are released before the driver object that made them.
    dc.zBuffer.reset();
    dc.backBuffer.reset();
    dc.primary.reset();
    // The driver object is null when its creation failed or cleanup has already run, and then
    // there is no display state to put back.
    if (dc.directDraw) {
        dc.directDraw->RestoreDisplayMode();
        dc.directDraw->SetCooperativeLevel(dc.window, platform::kCooperateNormal);
        dc.directDraw.reset();
    }
}

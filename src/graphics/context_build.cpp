#include "graphics/context_build.h"

#include "base/log.h"
#include "graphics/d3d_init.h"
#include "graphics/dd_init.h"
#include "graphics/device_choice.h"
#include "graphics/device_context.h"
#include "graphics/di_init.h"

int BuildContext() {
    LogMessage("Building context\n\n");
    deviceContext.ready = ChooseDevice() && DDInit() && D3DInit() && DIInit(KeyboardGrab::Required);
    return static_cast<int>(deviceContext.ready);
}

int RecreateContext() {
    return DDInit() && D3DInit() && DIInit(KeyboardGrab::Deferrable);
}

void RestoreContext() {
    DeviceContext& dc = deviceContext;
    dc.ready = 0;
    dc.window->ClientSize(dc.width, dc.height);
    dc.clientRect.right = dc.clientRect.left + static_cast<int32_t>(dc.width);
    dc.clientRect.bottom = dc.clientRect.top + static_cast<int32_t>(dc.height);
    // Textures live in memory that no display change takes away: they keep what the program
    // made of them (built lightmaps most of all) and are not read from their files again.
    ReleaseContext();
    if (!RecreateContext()) {
        dc.window->Destroy();
        return;
    }
    dc.ready = 1;
}

void ReleaseContext() {
    deviceContext.ready = 0;
    DICleanup();
    D3DCleanup();
    DDCleanup();
}

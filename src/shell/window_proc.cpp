/*
 * Receives the main window's messages and keeps the device context in step with the window. Moves
 * update the screen rectangle that frames are copied to, while activation and minimising decide
 * whether RunMainLoop draws. Keys and menu commands are passed on, and a press and release of the
 * left button span the rectangle for selecting lights.
 */
#include "shell/window_proc.h"

#include "editing/light_selection.h"
#include "graphics/context_build.h"
#include "graphics/device_context.h"
#include "platform/window_messages.h"
#include "shell/key_commands.h"
#include "shell/menu_commands.h"
#include "shell/shutdown.h"

// Between press and release only left and top count: they hold the point where the button went
// down.
platform::Rect dragRect;

void OnMove() {
    DeviceContext& dc = deviceContext;
    dc.window->ClientOrigin(dc.clientRect.left, dc.clientRect.top);
    // Only the origin is asked of the window; the size comes from the context.
    dc.clientRect.right = dc.clientRect.left + static_cast<int32_t>(dc.width);
    dc.clientRect.bottom = dc.clientRect.top + static_cast<int32_t>(dc.height);
}

void OnSize(uint32_t kind) {
    if (kind == platform::SIZE_MINIMIZED) {
        // RunMainLoop then sleeps until a message arrives. Restoring the window does not set this
        // back; OnActivate does.
        deviceContext.active = 0;
    } else if (deviceContext.ready) {
        RestoreContext();
    }
}

void OnActivate(uint32_t state) {
    DeviceContext& dc = deviceContext;
    if (state == platform::WA_ACTIVE || state == platform::WA_CLICKACTIVE) {
        dc.active = 1;
        // Activation can arrive before the context is built, so the keyboard is touched only once
        // it is ready.
        if (dc.ready) dc.keyboard->Acquire();
    } else if (state == platform::WA_INACTIVE) {
        dc.active = 0;
        if (dc.ready) dc.keyboard->Unacquire();
    }
}

void OnLeftButtonDown(int32_t x, int32_t y) {
    dragRect.left = x;
    dragRect.top = y;
}

void OnLeftButtonUp(int32_t x, int32_t y) {
    // Sorts the corners so that left <= right and top <= bottom whichever way the drag went. The
    // old edge must be saved before it is overwritten: a press at (50, 80) and release at (20, 90)
    // give left 20, right 50, top 80, bottom 90.
    if (dragRect.left > x) {
        dragRect.right = dragRect.left;
        dragRect.left = x;
    } else {
        dragRect.right = x;
    }
    if (dragRect.top > y) {
        dragRect.bottom = dragRect.top;
        dragRect.top = y;
    } else {
        dragRect.bottom = y;
    }
    SelectLightInRect(dragRect);
}

int64_t WindowProc(platform::Window& window, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case platform::WM_DESTROY:
            Shutdown();
            return 0;
        case platform::WM_MOVE:
            OnMove();
            return 0;
        case platform::WM_SIZE:
            OnSize(static_cast<uint32_t>(wParam));
            return 0;
        case platform::WM_ACTIVATE:
            // The high word of wParam holds the minimised flag, so only the low word is the
            // activation state.
            OnActivate(platform::LowWord(wParam));
            return 0;
        case platform::WM_KEYDOWN:
            OnKeyDown(static_cast<uint32_t>(wParam));
            return 0;
        case platform::WM_COMMAND:
            OnCommand(platform::LowWord(wParam));
            return 0;
        case platform::WM_LBUTTONDOWN:
            OnLeftButtonDown(platform::PointX(lParam), platform::PointY(lParam));
            return 0;
        case platform::WM_LBUTTONUP:
            OnLeftButtonUp(platform::PointX(lParam), platform::PointY(lParam));
            return 0;
        default:
            return platform::DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

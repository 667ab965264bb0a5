/*
 * Passes messages to a window's procedure and takes the window down, by default on a close
 * request.
 */
#include "platform/window.h"

#include "platform/window_messages.h"

namespace platform {

int64_t DefaultWindowProcedure(Window& window, uint32_t message, uint64_t, int64_t) {
    if (message == WM_CLOSE) window.Destroy();
    return 0;
}

int64_t Window::Send(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (destroyed_ && message != WM_DESTROY) return 0;
    return procedure_(*this, message, wParam, lParam);
}

void Window::Destroy() {
    if (destroyed_) return;
    // Set before Close and WM_DESTROY, so a nested Destroy from either returns at once.
    destroyed_ = true;
    Close();
    Send(WM_DESTROY, 0, 0);
}

}  // namespace platform

/*
 * Drives the editor by alternating between draining messages and running frames. Each wait is
 * followed by a new pass, so messages are handled before the next frame is considered.
 */
#include "shell/main_loop.h"

#include "base/log.h"
#include "graphics/device_context.h"
#include "platform/window_messages.h"
#include "platform/window_system.h"
#include "shell/frame.h"

uint32_t lastFrameTime;

int FrameDue(uint32_t now, uint32_t lastFrame) {
    // With a last frame at 0xFFFFFFF8 and now at 8, the unsigned difference is 16 and the frame is
    // due.
    return now - lastFrame >= kFrameInterval;
}

int RunMainLoop() {
    platform::WindowSystem& system = *deviceContext.instance;
    for (;;) {
        platform::Message message;
        while (system.TakeMessage(message)) {
            if (message.message == platform::WM_QUIT) {
                LogCleanup();
                return static_cast<int>(message.wParam);
            }
            message.window->Send(message.message, message.wParam, message.lParam);
        }
        // Only message handling changes `active` and `ready`: without them, wait for one.
        if (!deviceContext.active || !deviceContext.ready) {
            system.WaitForEvents(platform::kWaitForever);
            continue;
        }
        const uint32_t now = system.Milliseconds();
        if (!FrameDue(now, lastFrameTime)) {
            // The difference is below kFrameInterval here, so this cannot wrap: 10 ms elapsed
            // leaves a wait of 6.
            system.WaitForEvents(kFrameInterval - (now - lastFrameTime));
            continue;
        }
        RunFrame();
        // Storing the time taken before RunFrame spaces frames from start to start, so drawing
        // time counts towards the interval.
        lastFrameTime = now;
    }
}

/*
 * Hands out queued messages oldest first, pumping for more only when the queue is empty, and
 * queues a quit behind them.
 */
#include "platform/window_system.h"

#include "platform/window_messages.h"

namespace platform {

bool WindowSystem::TakeMessage(Message& message) {
    if (queue_.empty()) PumpEvents();
    if (queue_.empty()) return false;
    message = queue_.front();
    queue_.pop_front();
    return true;
}

void WindowSystem::PostQuitMessage(int exitCode) {
    // Widened without its sign: exit code -1 travels as 0xFFFFFFFF.
    PostMessage({nullptr, WM_QUIT, static_cast<uint64_t>(static_cast<uint32_t>(exitCode)), 0});
}

}  // namespace platform

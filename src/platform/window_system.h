#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "platform/menu_resource.h"
#include "platform/window.h"

namespace platform {

// A message taken from the queue; WM_QUIT has no window and carries the exit code in wParam.
struct Message {
    Window* window;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

struct WindowDescription {
    const char* title;
    uint32_t clientWidth;
    uint32_t clientHeight;
    const MenuResource* menu;  // shown above the client area
    WindowProcedure procedure;
};

constexpr uint32_t kWaitForever = 0xFFFFFFFF;

// The program's connection to the desktop: its one message queue, window creation, the clock
// and the looping sound. Window events become posted messages while the window system is
// pumped, which happens only inside TakeMessage and WaitForEvents.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    virtual std::unique_ptr<Window> CreateMainWindow(const WindowDescription& description) = 0;

    // Takes the oldest posted message; when none is waiting, pumps the window system once and
    // looks again. Never blocks.
    bool TakeMessage(Message& message);
    void PostMessage(const Message& message) { queue_.push_back(message); }
    void PostQuitMessage(int exitCode);
    // Drops the posted messages for which `drop` answers true.
    template <typename Predicate>
    void DiscardMessages(Predicate drop);

    // Sleeps until the window system has events or the time is up; does not pump them.
    virtual void WaitForEvents(uint32_t timeoutMs) = 0;
    // A monotonic millisecond clock that wraps around at 2^32.
    virtual uint32_t Milliseconds() = 0;

    // Plays a RIFF/WAVE file in a loop until StopSound; silently nothing without audio output.
    virtual void PlayLoopingSound(const uint8_t* wave, uint32_t bytes) = 0;
    virtual void StopSound() = 0;

protected:
    // Turns the window system's pending events into posted messages.
    virtual void PumpEvents() = 0;

private:
    std::deque<Message> queue_;
};

template <typename Predicate>
void WindowSystem::DiscardMessages(Predicate drop) {
    std::erase_if(queue_, drop);
}

}  // namespace platform

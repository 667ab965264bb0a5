#pragma once

#include <cstdint>
#include <memory>

#include "platform/keyboard.h"
#include "platform/window.h"

namespace platform {

class WindowSystem;

// The keyboard of the machine; the window system reports its key presses and releases here.
Keyboard& SystemKeyboard();

// Ways to share the keyboard: other programs keep it too, and it is read only while the
// window is in the foreground.
constexpr uint32_t kInputNonExclusive = 0x2;
constexpr uint32_t kInputForeground = 0x4;

// The standard keyboard format: one byte per scan code.
constexpr uint32_t kKeyboardFormatBytes = kKeyStateSize;

// The keyboard as one program reads it.
class KeyboardDevice {
public:
    explicit KeyboardDevice(Keyboard& keys) : keys_(keys) {}

    bool SetCooperativeLevel(Window* window, uint32_t flags);
    bool SetDataFormat(uint32_t stateBytes);
    // Fails without a data format, or when the window of a foreground device is not in the
    // foreground.
    bool Acquire();
    void Unacquire() { keys_.Unacquire(); }
    // Fails while not acquired.
    bool GetDeviceState(uint8_t (&state)[kKeyStateSize]) { return keys_.GetState(state); }

private:
    Keyboard& keys_;
    Window* window_ = nullptr;
    uint32_t flags_ = 0;
    uint32_t formatBytes_ = 0;
};

// Input devices for a program; made for the program's window system.
class InputSystem {
public:
    static constexpr uint32_t kVersion = 0x0700;
    // Null without a window system or for a version other than kVersion.
    static std::unique_ptr<InputSystem> Create(WindowSystem* instance, uint32_t version);

    std::unique_ptr<KeyboardDevice> CreateKeyboardDevice();
};

}  // namespace platform

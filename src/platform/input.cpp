/*
 * Hands out keyboard devices that check a program's settings before acquiring the keyboard.
 * SetDataFormat must come before Acquire, as must SetCooperativeLevel if the foreground rule is to
 * apply.
 */
#include "platform/input.h"

namespace platform {

Keyboard& SystemKeyboard() {
    static Keyboard keyboard;
    return keyboard;
}

bool KeyboardDevice::SetCooperativeLevel(Window* window, uint32_t flags) {
    // A refused call keeps the earlier window and flags.
    if (!window || !(flags & kInputNonExclusive)) return false;
    window_ = window;
    flags_ = flags;
    return true;
}

bool KeyboardDevice::SetDataFormat(uint32_t stateBytes) {
    if (stateBytes != kKeyboardFormatBytes) return false;
    formatBytes_ = stateBytes;
    return true;
}

bool KeyboardDevice::Acquire() {
    if (formatBytes_ == 0) return false;
    if ((flags_ & kInputForeground) && (!window_ || !window_->IsForeground())) return false;
    keys_.Acquire();
    return true;
}

std::unique_ptr<InputSystem> InputSystem::Create(WindowSystem* instance, uint32_t version) {
    if (!instance || version != kVersion) return nullptr;
    return std::make_unique<InputSystem>();
}

std::unique_ptr<KeyboardDevice> InputSystem::CreateKeyboardDevice() {
    // Each device refers to the same Keyboard, so acquiring or releasing through one affects the
    // others.
    return std::make_unique<KeyboardDevice>(SystemKeyboard());
}

}  // namespace platform

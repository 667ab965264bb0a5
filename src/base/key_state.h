#pragma once

#include <cstdint>

#include "platform/keyboard.h"

// The keyboard state of the current frame, read once at its start; indexed by scan code, a
// held key has bit 0x80 set.
extern uint8_t keyState[platform::kKeyStateSize];

inline bool KeyHeld(uint8_t scanCode) {
    return (keyState[scanCode] & platform::kKeyHeld) != 0;
}

#include "platform/keyboard.h"

#include <cstring>

namespace platform {

void Keyboard::Unacquire() {
    acquired_ = false;
    memset(keys_, 0, sizeof(keys_));
}

void Keyboard::SetKey(uint8_t scanCode, bool held) {
    if (acquired_) keys_[scanCode] = held ? kKeyHeld : 0;
}

bool Keyboard::GetState(uint8_t (&state)[kKeyStateSize]) const {
    if (!acquired_) return false;
    memcpy(state, keys_, sizeof(keys_));
    return true;
}

}  // namespace platform

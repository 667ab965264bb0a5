/*
 * Tracks held keys between reads so that a short tap is not lost. SetKey records events only while
 * acquired, and GetState delivers them and settles the releases it postponed.
 */
#include "platform/keyboard.h"

#include <cstring>

namespace platform {

void Keyboard::Unacquire() {
    acquired_ = false;
    memset(keys_, 0, sizeof(keys_));
    memset(unread_, 0, sizeof(unread_));
    memset(releaseOnRead_, 0, sizeof(releaseOnRead_));
}

void Keyboard::SetKey(uint8_t scanCode, bool held) {
    if (!acquired_) return;
    if (held) {
        keys_[scanCode] = kKeyHeld;
        unread_[scanCode] = true;
        releaseOnRead_[scanCode] = false;
    } else if (unread_[scanCode]) {
        // Pressed and released before a read: the key stays held for the next GetState, which
        // clears it after copying.
        releaseOnRead_[scanCode] = true;
    } else {
        keys_[scanCode] = 0;
    }
}

bool Keyboard::GetState(uint8_t (&state)[kKeyStateSize]) {
    if (!acquired_) return false;
    memcpy(state, keys_, sizeof(keys_));
    for (uint32_t key = 0; key < kKeyStateSize; ++key) {
        if (releaseOnRead_[key]) keys_[key] = 0;
        unread_[key] = false;
        releaseOnRead_[key] = false;
    }
    return true;
}

}  // namespace platform

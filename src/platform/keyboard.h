#pragma once

#include <cstdint>

namespace platform {

// PC set-1 scan codes of the keys the program reads from the keyboard state (extended keys
// carry 0x80).
constexpr uint8_t kScanA = 0x1E;
constexpr uint8_t kScanZ = 0x2C;
constexpr uint8_t kScanSpace = 0x39;
constexpr uint8_t kScanLeftShift = 0x2A;
constexpr uint8_t kScanNumpad7 = 0x47;
constexpr uint8_t kScanNumpad8 = 0x48;
constexpr uint8_t kScanNumpad4 = 0x4B;
constexpr uint8_t kScanNumpad6 = 0x4D;
constexpr uint8_t kScanNumpad1 = 0x4F;
constexpr uint8_t kScanNumpad2 = 0x50;
constexpr uint8_t kScanUp = 0xC8;
constexpr uint8_t kScanLeft = 0xCB;
constexpr uint8_t kScanRight = 0xCD;
constexpr uint8_t kScanDown = 0xD0;

// A held key has this bit set in its byte of the state.
constexpr uint8_t kKeyHeld = 0x80;
constexpr uint32_t kKeyStateSize = 256;

// The keyboard as 256 bytes indexed by scan code. The window fills it from its key events;
// it is read only while acquired (the window is active), and losing the acquisition forgets
// every held key, as the window no longer sees their releases. A key pressed and released
// between two reads still shows as held in the next read, so a quick tap is never lost.
class Keyboard {
public:
    void Acquire() { acquired_ = true; }
    void Unacquire();
    bool acquired() const { return acquired_; }

    // Ignored while not acquired.
    void SetKey(uint8_t scanCode, bool held);

    // Copies the state; fails and leaves `state` alone while not acquired.
    bool GetState(uint8_t (&state)[kKeyStateSize]);

private:
    bool acquired_ = false;
    uint8_t keys_[kKeyStateSize] = {};
    bool unread_[kKeyStateSize] = {};         // pressed since the last read
    bool releaseOnRead_[kKeyStateSize] = {};  // released before that read
};

}  // namespace platform

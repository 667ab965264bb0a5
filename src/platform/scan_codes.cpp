#include "platform/scan_codes.h"

namespace platform {

namespace {

constexpr uint32_t kLastPlainCode = 88;
constexpr uint32_t kXKeycodeOffset = 8;

struct ExtendedKey {
    uint32_t evdev;
    uint8_t scanCode;
};

// Keys outside the original keyboard block, which the set-1 table reaches with a prefix byte.
constexpr ExtendedKey kExtendedKeys[] = {
    {96, 0x9C},   // keypad Enter
    {97, 0x9D},   // right Control
    {98, 0xB5},   // keypad divide
    {99, 0xB7},   // Print Screen
    {100, 0xB8},  // right Alt
    {102, 0xC7},  // Home
    {103, 0xC8},  // Up
    {104, 0xC9},  // Page Up
    {105, 0xCB},  // Left
    {106, 0xCD},  // Right
    {107, 0xCF},  // End
    {108, 0xD0},  // Down
    {109, 0xD1},  // Page Down
    {110, 0xD2},  // Insert
    {111, 0xD3},  // Delete
    {125, 0xDB},  // left logo key
    {126, 0xDC},  // right logo key
    {127, 0xDD},  // context menu
};

}  // namespace

uint8_t ScanCodeFromEvdev(uint32_t evdevCode) {
    if (evdevCode >= 1 && evdevCode <= kLastPlainCode) return static_cast<uint8_t>(evdevCode);
    for (const ExtendedKey& key : kExtendedKeys) {
        if (key.evdev == evdevCode) return key.scanCode;
    }
    return 0;
}

uint8_t ScanCodeFromXKeycode(uint32_t xKeycode) {
    return xKeycode > kXKeycodeOffset ? ScanCodeFromEvdev(xKeycode - kXKeycodeOffset) : 0;
}

}  // namespace platform

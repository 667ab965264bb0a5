#pragma once

#include <cstdint>

// The messages the main window receives, with the values and argument packing of the classic
// desktop window protocol the editor's message handling is written against.

namespace platform {

constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_MOVE = 0x0003;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUIT = 0x0012;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;

// WM_SIZE: wParam.
constexpr uint32_t SIZE_RESTORED = 0;
constexpr uint32_t SIZE_MINIMIZED = 1;
constexpr uint32_t SIZE_MAXIMIZED = 2;

// WM_ACTIVATE: low word of wParam.
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t WA_ACTIVE = 1;
constexpr uint32_t WA_CLICKACTIVE = 2;

// Button messages carry the position as two signed 16-bit values: x low, y high.
inline int64_t PackPoint(int32_t x, int32_t y) {
    return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) |
                                static_cast<uint16_t>(x));
}
inline int32_t PointX(int64_t lParam) {
    return static_cast<int16_t>(lParam & 0xFFFF);
}
inline int32_t PointY(int64_t lParam) {
    return static_cast<int16_t>((lParam >> 16) & 0xFFFF);
}
inline uint32_t LowWord(uint64_t value) {
    return static_cast<uint32_t>(value & 0xFFFF);
}
inline uint32_t HighWord(uint64_t value) {
    return static_cast<uint32_t>((value >> 16) & 0xFFFF);
}

}  // namespace platform

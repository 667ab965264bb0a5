#pragma once

#include <cstdint>

namespace platform {

// Colours as the colour chooser takes them: red in the low byte, then green, then blue.
constexpr uint32_t ColorRef(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 |
           static_cast<uint32_t>(blue) << 16;
}

// Flags of a colour choice.
constexpr uint32_t CC_RGBINIT = 0x0001;   // start from rgbResult
constexpr uint32_t CC_FULLOPEN = 0x0002;  // show the custom-colour part at once
constexpr uint32_t CC_ANYCOLOR = 0x0100;  // every colour may be chosen
constexpr uint32_t kCustomColorCount = 16;

struct ColorChoice {
    uint32_t rgbResult;
    uint32_t* customColors;  // kCustomColorCount entries
    uint32_t flags;
};

}  // namespace platform

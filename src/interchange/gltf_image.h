#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ImagePixels;

namespace interchange {

// Red, green, blue bytes, the top row of the picture first: glTF's and PNG's order.
struct RgbImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* At(uint32_t x, uint32_t y) const { return &rgb[(size_t{y} * width + x) * 3]; }
    uint8_t* At(uint32_t x, uint32_t y) { return &rgb[(size_t{y} * width + x) * 3]; }
};

// Reads a 24-bit BMP as the editor does and turns its bottom-up blue, green, red rows into
// the picture as seen.
bool ReadBmpAsRgb(const std::string& path, RgbImage& image);
// The same for 24-bit rows as a BMP holds them.
RgbImage RgbOfPixels(const ImagePixels& pixels);

// PNG bytes of the picture, 8 bits per channel; false only when stb cannot encode it.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& png);

}  // namespace interchange

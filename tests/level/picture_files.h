/*
 * Builds small pictures in memory, writes them as BMP files, and reads or sets raw pixels of a
 * surface. Image pixels are three bytes in blue, green, red order, while surface pixels are whole
 * values in the surface's own format.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "level/image_writer.h"
#include "pixels/surface.h"

// Small pictures for texture and screenshot tests, made with the image writer.

struct Bgr {
    // Blue comes first, so pure red is {0, 0, 255}.
    uint8_t b, g, r;
};

inline ImagePixels SolidImage(uint32_t width, uint32_t height, Bgr colour) {
    ImagePixels image = MakeImage(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = PixelAt(image, x, y);
            p[0] = colour.b, p[1] = colour.g, p[2] = colour.r;
        }
    }
    return image;
}

inline void SetPixel(ImagePixels& image, uint32_t x, uint32_t y, Bgr colour) {
    uint8_t* p = PixelAt(image, x, y);
    p[0] = colour.b, p[1] = colour.g, p[2] = colour.r;
}

inline void WriteSolidBmp(const std::string& path, uint32_t width, uint32_t height, Bgr colour) {
    WriteBmp24(path.c_str(), SolidImage(width, height, colour));
}

// Pixel (x, y) of a surface, y counted from the top.
inline uint32_t SurfacePixel(const platform::Surface& surface, uint32_t x, uint32_t y) {
    const uint32_t bytes = surface.format().bitsPerPixel / 8;
    // Starts at zero because a 16-bit surface fills just two of the four bytes; the others must
    // not hold rubbish. Copying the low bytes this way relies on a little-endian machine.
    uint32_t value = 0;
    memcpy(&value, surface.bits() + static_cast<size_t>(y) * surface.pitch() + bytes * x, bytes);
    return value;
}

// The value must already be in the surface's format, as nothing is converted; bits above the pixel
// size are dropped.
inline void SetSurfacePixel(platform::Surface& surface, uint32_t x, uint32_t y, uint32_t value) {
    const uint32_t bytes = surface.format().bitsPerPixel / 8;
    memcpy(surface.bits() + static_cast<size_t>(y) * surface.pitch() + bytes * x, &value, bytes);
}

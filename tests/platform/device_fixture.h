#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/software_device.h"

// A small RGB 565 target with its depth buffer and a device drawing into it, with helpers that
// place vertices by pixel position (identity transforms: clip space is the screen).
struct DeviceFixture {
    explicit DeviceFixture(uint32_t width = 32, uint32_t height = 32, uint32_t depthBits = 16);

    uint16_t Pixel(uint32_t x, uint32_t y) const;
    // The pixel's channels as 0xRRGGBB of 5/6/5-bit steps, for exact comparisons.
    static uint16_t Rgb565(uint32_t red5, uint32_t green6, uint32_t blue5) {
        return static_cast<uint16_t>((red5 << 11) | (green6 << 5) | blue5);
    }
    uint32_t Depth(uint32_t x, uint32_t y) const;
    // Number of pixels that differ from `value`.
    uint32_t CountNot(uint16_t value) const;

    // Clip-space x and y of a pixel position (pixel centres at whole numbers).
    float X(float px) const { return 2.0f * px / static_cast<float>(width) - 1.0f; }
    float Y(float py) const { return 1.0f - 2.0f * py / static_cast<float>(height); }

    uint32_t width;
    uint32_t height;
    platform::SurfaceRef target;
    platform::SurfaceRef depth;
    std::unique_ptr<platform::SoftwareDevice> device;
};

struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

struct TexVertex {
    float x, y, z, u, v;
};

// A texture of 16-bit pixels given row by row; levels after the first are filled uniformly
// with the given pixels.
platform::SurfaceRef MakeTexture(
    uint32_t width, uint32_t height, const std::vector<uint16_t>& pixels,
    const std::vector<uint16_t>& levelFills = {},
    const platform::PixelFormat& format = platform::PixelFormat::Rgb565());

// Two clockwise triangles covering the pixel rectangle, in clip space.
std::vector<ColorVertex> ColorQuad(const DeviceFixture& f, float left, float top, float right,
                                   float bottom, float z, uint32_t color);
std::vector<TexVertex> TexQuad(const DeviceFixture& f, float left, float top, float right,
                               float bottom, float z, float u0, float v0, float u1, float v1);

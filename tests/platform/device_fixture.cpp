/*
 * Puts a software device over a small colour surface and a depth surface and gives the tests exact
 * reads of both, along with builders for textures and quads. The constructor leaves a scene open
 * over a black target and a depth of 1, so a test can draw at once. Both readers flush the device
 * before they touch surface memory, and the quad builders take the fixture's size to turn pixel
 * positions into clip space.
 */
#include "device_fixture.h"

#include <cstring>

using platform::SoftwareDevice;
using platform::Surface;

DeviceFixture::DeviceFixture(uint32_t width, uint32_t height, uint32_t depthBits)
    : width(width),
      height(height),
      target(Surface::Create(width, height, platform::PixelFormat::Rgb565())),
      depth(Surface::Create(width, height, SoftwareDevice::DepthFormat(depthBits))),
      device(SoftwareDevice::Create(target, depth)) {
    device->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
    device->BeginScene();
}

// Drawing reaches the target at a flush; the tests look at it in the middle of a scene.
uint16_t DeviceFixture::Pixel(uint32_t x, uint32_t y) const {
    device->Flush();
    uint16_t pixel;
    // Rows lie pitch() bytes apart and a pixel takes 2 bytes, so pixel (3, 1) starts at pitch + 6.
    memcpy(&pixel, target->bits() + y * target->pitch() + 2 * x, 2);
    return pixel;
}

uint32_t DeviceFixture::Depth(uint32_t x, uint32_t y) const {
    device->Flush();
    const uint8_t* row = depth->bits() + y * depth->pitch();
    if (depth->format().bitsPerPixel == 32) {
        uint32_t value;
        memcpy(&value, row + 4 * x, 4);
        return value;
    }
    uint16_t value;
    memcpy(&value, row + 2 * x, 2);
    return value;
}

uint32_t DeviceFixture::CountNot(uint16_t value) const {
    uint32_t count = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) count += Pixel(x, y) != value;
    }
    return count;
}

platform::SurfaceRef MakeTexture(uint32_t width, uint32_t height,
                                 const std::vector<uint16_t>& pixels,
                                 const std::vector<uint16_t>& levelFills,
                                 const platform::PixelFormat& format) {
    // One level holds the pixels and each fill needs one more, so the walk below finds a next
    // level for every fill.
    auto texture =
        Surface::Create(width, height, format, static_cast<uint32_t>(levelFills.size()) + 1);
    for (uint32_t y = 0; y < height; ++y) {
        // The input is packed while surface rows are pitch() bytes apart, hence one copy per row;
        // pixels must hold width * height entries.
        memcpy(texture->bits() + y * texture->pitch(), &pixels[y * width], 2 * width);
    }
    Surface* level = texture.get();
    for (uint16_t fill : levelFills) {
        level = level->NextMipLevel().get();
        for (uint32_t y = 0; y < level->height(); ++y) {
            for (uint32_t x = 0; x < level->width(); ++x) {
                memcpy(level->bits() + y * level->pitch() + 2 * x, &fill, 2);
            }
        }
    }
    return texture;
}

std::vector<ColorVertex> ColorQuad(const DeviceFixture& f, float left, float top, float right,
                                   float bottom, float z, uint32_t color) {
    const ColorVertex tl{f.X(left), f.Y(top), z, color}, tr{f.X(right), f.Y(top), z, color},
        br{f.X(right), f.Y(bottom), z, color}, bl{f.X(left), f.Y(bottom), z, color};
    // The triangles share the diagonal from top left to bottom right, and the first is the upper
    // right half; tests depend on this vertex order.
    return {tl, tr, br, tl, br, bl};
}

std::vector<TexVertex> TexQuad(const DeviceFixture& f, float left, float top, float right,
                               float bottom, float z, float u0, float v0, float u1, float v1) {
    const TexVertex tl{f.X(left), f.Y(top), z, u0, v0}, tr{f.X(right), f.Y(top), z, u1, v0},
        br{f.X(right), f.Y(bottom), z, u1, v1}, bl{f.X(left), f.Y(bottom), z, u0, v1};
    return {tl, tr, br, tl, br, bl};
}

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Bit layout of one pixel. Masks are zero for channels the format lacks.
struct PixelFormat {
    uint32_t bitsPerPixel;
    uint32_t redMask;
    uint32_t greenMask;
    uint32_t blueMask;
    uint32_t alphaMask;

    static PixelFormat Rgb565() { return {16, 0xF800, 0x07E0, 0x001F, 0}; }
    static PixelFormat Argb4444() { return {16, 0x0F00, 0x00F0, 0x000F, 0xF000}; }
    static PixelFormat Xrgb8888() { return {32, 0xFF0000, 0x00FF00, 0x0000FF, 0}; }
    bool operator==(const PixelFormat&) const = default;
};

// What a lock hands out: the size, the row pitch in bytes, the first byte of the top row and
// the pixel format.
struct LockedSurface {
    uint32_t dwWidth;
    uint32_t dwHeight;
    int32_t lPitch;
    void* lpSurface;
    PixelFormat format;
};

class Surface;
using SurfaceRef = std::shared_ptr<Surface>;

// A CPU pixel buffer, optionally the top of a mip chain whose levels halve in size (never
// below 1). References are shared pointers: the last one frees the surface and its chain.
class Surface {
public:
    // Returns null when the surface cannot be made (zero size, too large, or a failure
    // injected by a test).
    static SurfaceRef Create(uint32_t width, uint32_t height, const PixelFormat& format,
                             uint32_t mipLevels = 1);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    uint32_t pitch() const { return pitch_; }
    const PixelFormat& format() const { return format_; }

    // Lock of the whole surface; fails while locked, or when a test injects a failure.
    bool Lock(LockedSurface& out);
    void Unlock();
    bool locked() const { return locked_; }

    // Differs between surfaces and changes with every lock and unlock, so a reader can keep a
    // converted copy of the pixels until the next lock (writes through bits() do not change it).
    uint64_t contentVersion() const { return contentVersion_; }

    // The next smaller mip level, or null at the end of the chain.
    SurfaceRef NextMipLevel() const { return next_; }

    // Direct pixel access for the platform's own drawing code (not for the lighting code,
    // which goes through Lock).
    uint8_t* bits() { return pixels_.data(); }
    const uint8_t* bits() const { return pixels_.data(); }

    Surface(uint32_t width, uint32_t height, const PixelFormat& format);

private:
    uint32_t width_;
    uint32_t height_;
    uint32_t pitch_;
    PixelFormat format_;
    std::vector<uint8_t> pixels_;
    bool locked_ = false;
    uint64_t contentVersion_;
    SurfaceRef next_;
};

// Failure injection for tests: the next `n` creations or locks after `skip` successful ones
// fail. Reset() clears every pending failure.
struct SurfaceFaults {
    static void FailCreations(uint32_t n, uint32_t skip = 0);
    static void FailLocks(uint32_t n, uint32_t skip = 0);
    static void Reset();
};

}  // namespace platform

/*
 * Moves a finished colour grid into a 16-bit surface. LockForGrid must return Locked before
 * WriteSurfacePixels runs, since the writer checks neither size nor depth and takes its
 * dimensions, pitch and channel masks from the locked description.
 */
#include "lightmap/surface_pixels.h"

#include <cstddef>

#include "base/log.h"
#include "level/pixel_channels.h"

namespace {
constexpr uint32_t kLockAttempts = 1000;
}

SurfaceReadiness LockForGrid(platform::Surface* surface, uint32_t size,
                             platform::LockedSurface& description) {
    bool locked = false;
    // A null surface never enters the loop and so comes out as NotLocked, like one that stayed
    // busy.
    for (uint32_t attempt = 0; surface && !locked && attempt < kLockAttempts; ++attempt) {
        locked = surface->Lock(description);
    }
    if (!locked) return SurfaceReadiness::NotLocked;
    const platform::PixelFormat& format = description.format;
    const bool channelsFit = DescribeMask(format.redMask).width <= 8 &&
                             DescribeMask(format.greenMask).width <= 8 &&
                             DescribeMask(format.blueMask).width <= 8;
    if (description.dwWidth == size && description.dwHeight == size && format.bitsPerPixel == 16 &&
        channelsFit) {
        return SurfaceReadiness::Locked;
    }
    // Released here because a caller is left holding the lock only on Locked. The description
    // stays filled in, which lets LogSurfaceFault print the sizes that did not match.
    surface->Unlock();
    return SurfaceReadiness::DoesNotFit;
}

void LogSurfaceFault(SurfaceReadiness readiness, const platform::LockedSurface& description,
                     uint32_t size) {
    if (readiness == SurfaceReadiness::NotLocked) {
        LogMessage("Failed locking surface\n");
    } else if (readiness == SurfaceReadiness::DoesNotFit) {
        LogMessage("Surface (%u x %u, %u bits) does not fit the %u x %u lightmap grid\n",
                   description.dwWidth, description.dwHeight, description.format.bitsPerPixel, size,
                   size);
    }
}

void WriteSurfacePixels(const uint8_t* buffer, const platform::LockedSurface& description) {
    const ChannelMask red = DescribeMask(description.format.redMask);
    const ChannelMask green = DescribeMask(description.format.greenMask);
    const ChannelMask blue = DescribeMask(description.format.blueMask);
    uint8_t* rows = static_cast<uint8_t*>(description.lpSurface);
    for (uint32_t r = 0; r < description.dwHeight; ++r) {
        // Surface rows lie lPitch bytes apart, which may be more than two bytes a pixel, while the
        // buffer's rows follow each other without gaps at three bytes a pixel.
        uint8_t* row = rows + static_cast<ptrdiff_t>(r) * description.lPitch;
        for (uint32_t c = 0; c < description.dwWidth; ++c) {
            const uint8_t* pixel = buffer + 3 * (static_cast<size_t>(r) * description.dwWidth + c);
            // The buffer keeps blue, green, red, so red is byte 2.
            const uint32_t value = PackChannel(pixel[2], red) | PackChannel(pixel[1], green) |
                                   PackChannel(pixel[0], blue);
            // Written low byte first whatever the machine's own byte order: 0xF81F is stored as
            // 0x1F, then 0xF8.
            row[2 * c] = static_cast<uint8_t>(value & 0xFF);
            row[2 * c + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
}

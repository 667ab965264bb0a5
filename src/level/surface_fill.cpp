/*
 * Copies pictures read from disk into a locked surface, converting their blue, green and red bytes
 * to the surface's channel masks. The public loaders differ in the reader they use and in whether
 * a second picture supplies alpha; they meet in FillLocked, which checks the size and passes the
 * pixels to WritePixels. Reading is finished before the lock is taken, so a picture that cannot be
 * read leaves the surface untouched.
 */
#include "level/surface_fill.h"

#include <cstring>

#include "base/log.h"
#include "level/bmp.h"
#include "level/pixel_channels.h"
#include "platform/native_path.h"

namespace {

// The bytes of the picture row `y` counted from the top; the file stores the bottom row first.
const uint8_t* RowFromTop(const ImagePixels& image, uint32_t y) {
    // Stored row 0 is the bottom one: in a picture of height 4, row 0 from the top is stored row
    // 3. `y` must be below the height, or the unsigned subtraction wraps.
    return image.pixels.get() + static_cast<size_t>(image.height - 1 - y) * image.stride;
}

// The surface must be locked and at least as large as the picture, since nothing is checked here.
// An alpha picture must have the size of `image`, as both are read with the same x and y.
void WritePixels(const platform::LockedSurface& lock, const ImagePixels& image,
                 const ImagePixels* alpha) {
    const ChannelMask red = DescribeMask(lock.format.redMask);
    const ChannelMask green = DescribeMask(lock.format.greenMask);
    const ChannelMask blue = DescribeMask(lock.format.blueMask);
    const ChannelMask alphaChannel = DescribeMask(lock.format.alphaMask);
    // Pixels are written at the surface's own width, so 32-bit surfaces keep full bytes.
    const bool wide = lock.format.bitsPerPixel == 32;
    for (uint32_t y = 0; y < image.height; ++y) {
        const uint8_t* source = RowFromTop(image, y);
        const uint8_t* alphaSource = alpha ? RowFromTop(*alpha, y) : nullptr;
        uint8_t* target =
            static_cast<uint8_t*>(lock.lpSurface) + static_cast<size_t>(y) * lock.lPitch;
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* bgr = source + 3 * x;
            // In a 5-6-5 layout with red at bit 11 and green at bit 5, red 255, green 128 and blue
            // 0 become 31 << 11 and 32 << 5, together 0xFC00.
            uint32_t value =
                PackChannel(bgr[2], red) | PackChannel(bgr[1], green) | PackChannel(bgr[0], blue);
            if (alphaSource) {
                const uint8_t* a = alphaSource + 3 * x;
                // Bytes 255, 255 and 0 have the mean 170, which a four-bit alpha channel stores as
                // 170 >> 4 = 10. Without an alpha picture these bits stay zero.
                value |= PackChannel((a[0] + a[1] + a[2]) / 3u, alphaChannel);
            }
            if (wide) {
                memcpy(target + 4 * x, &value, 4);
            } else {
                // Any depth other than 32 is written as two bytes a pixel, so the masks must then
                // lie in the low 16 bits.
                const uint16_t narrow = static_cast<uint16_t>(value);
                memcpy(target + 2 * x, &narrow, 2);
            }
        }
    }
}

// Locks the surface, checks that the picture fits and writes it.
int FillLocked(platform::Surface& surface, const ImagePixels& image, const ImagePixels* alpha) {
    platform::LockedSurface lock;
    if (!surface.Lock(lock)) {
        LogMessage("Failed locking surface\n");
        return 0;
    }
    if (lock.dwWidth < image.width || lock.dwHeight < image.height) {
        LogMessage("Bitmap (%u x %u) too big for surface (%u x %u)\n", image.width, image.height,
                   lock.dwWidth, lock.dwHeight);
        // Every way out after a successful Lock has to unlock, this refusal included.
        surface.Unlock();
        return 0;
    }
    WritePixels(lock, image, alpha);
    surface.Unlock();
    return 1;
}

int ReadBmpAt(const char* path, ImagePixels& image) {
    return ReadBmp(platform::NativePath(path).c_str(), image);
}

}  // namespace

int FillTexture(platform::Surface& surface, const char* path) {
    LogMessage("Loading %s\n", path);
    ImagePixels image;
    const int result = ReadBmpAt(path, image) && FillLocked(surface, image, nullptr);
    LogMessage("\n");
    return result;
}

int FillAlphaTexture(platform::Surface& surface, const char* path, const char* alphaPath) {
    LogMessage("Loading alpha tx %s, %s\n", path, alphaPath);
    ImagePixels image, alpha;
    int result = ReadBmpAt(path, image) && ReadBmpAt(alphaPath, alpha);
    // This has to come before the fill: FillLocked compares only the colour picture with the
    // surface, and a smaller alpha picture would be read past its end.
    if (result && (image.width != alpha.width || image.height != alpha.height)) {
        LogMessage("Size of tx (%u x %u) and alpha channel (%u x %u) must be same\n", image.width,
                   image.height, alpha.width, alpha.height);
        result = 0;
    }
    result = result && FillLocked(surface, image, &alpha);
    LogMessage("\n");
    return result;
}

int LoadRawImage(platform::Surface& surface, const char* path) {
    LogMessage("Loading %s\n", path);
    ImagePixels image;
    const int result = ReadRawImage(platform::NativePath(path).c_str(), image) &&
                       FillLocked(surface, image, nullptr);
    LogMessage("\n");
    return result;
}

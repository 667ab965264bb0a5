#include "level/screenshot.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/log.h"
#include "level/file_replacement.h"
#include "level/image_writer.h"
#include "level/pixel_channels.h"

namespace {

// Converts the locked surface into 24-bit rows, bottom row first. Channels are widened by a
// plain left shift, so their low bits are zero.
void ConvertRows(const platform::LockedSurface& lock, uint32_t stride, uint8_t* rows) {
    const ChannelMask red = DescribeMask(lock.format.redMask);
    const ChannelMask green = DescribeMask(lock.format.greenMask);
    const ChannelMask blue = DescribeMask(lock.format.blueMask);
    const bool wide = lock.format.bitsPerPixel == 32;
    for (uint32_t y = 0; y < lock.dwHeight; ++y) {
        const uint8_t* source =
            static_cast<const uint8_t*>(lock.lpSurface) + static_cast<size_t>(y) * lock.lPitch;
        uint8_t* target = rows + static_cast<size_t>(lock.dwHeight - 1 - y) * stride;
        for (uint32_t x = 0; x < lock.dwWidth; ++x) {
            uint32_t pixel = 0;
            if (wide) {
                memcpy(&pixel, source + 4 * x, 4);
            } else {
                uint16_t narrow;
                memcpy(&narrow, source + 2 * x, 2);
                pixel = narrow;
            }
            target[3 * x] = UnpackChannel(pixel, blue);
            target[3 * x + 1] = UnpackChannel(pixel, green);
            target[3 * x + 2] = UnpackChannel(pixel, red);
        }
    }
}

// Writes headers and rows; false when nothing could be written (logged). A failed write is
// left for the file's commit to report.
bool WriteScreen(platform::Surface& surface, ReplacingFile& file) {
    ImagePixels image;
    if (!CopySurfacePixels(surface, image)) return false;
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, image.width, image.height);
    if (file.Write(header, sizeof header)) {
        file.Write(image.pixels.get(), static_cast<size_t>(image.stride) * image.height);
    }
    return true;
}

}  // namespace

bool CopySurfacePixels(platform::Surface& surface, ImagePixels& image) {
    platform::LockedSurface lock;
    if (!surface.Lock(lock)) {
        LogMessage("Failed locking surface\n");
        return false;
    }
    uint32_t stride = 0;
    std::unique_ptr<uint8_t[]> rows;
    if (RowStride(lock.dwWidth, lock.dwHeight, stride)) {
        rows.reset(new (std::nothrow) uint8_t[static_cast<size_t>(stride) * lock.dwHeight]());
    }
    if (!rows) {
        LogMessage("Failed alloc mem\n");
        surface.Unlock();
        return false;
    }
    ConvertRows(lock, stride, rows.get());
    surface.Unlock();
    image.pixels = std::move(rows);
    image.stride = stride;
    image.width = lock.dwWidth;
    image.height = lock.dwHeight;
    return true;
}

std::string ScreenshotName(uint32_t counter) {
    char name[16];
    snprintf(name, sizeof name, "SCR%X.bmp", counter & 0xFFFFu);
    return name;
}

int SaveScreenshot(platform::Surface& surface, uint32_t counter) {
    char directory[PATH_MAX];
    if (!getcwd(directory, sizeof directory)) return 0;
    const std::string path = std::string(directory) + "/" + ScreenshotName(counter);
    return SaveSurfaceBmp(surface, path.c_str());
}

int SaveSurfaceBmp(platform::Surface& surface, const char* path) {
    // The new file replaces one of the same name (a link too, never written through) only when
    // complete; a failure keeps the old one.
    ReplacingFile file;
    if (!file.Open(path)) return 0;
    LogMessage("Creating screen <%s>\n", path);
    if (!WriteScreen(surface, file)) return 0;
    return file.Commit();
}

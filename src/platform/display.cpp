/*
 * Presents the registered screens as display drivers and creates the objects a windowed program
 * draws with. SetScreens has to run first, because enumeration and DisplayDriver::Create both read
 * that list. A driver hands out surfaces, clippers and the renderer, and remembers which depth
 * buffer belongs to which target. Pictures reach the screen through the window of the clipper set
 * on the primary surface.
 */
#include "platform/display.h"

#include <cstdio>
#include <cstring>

#include "platform/renderer3d.h"
#include "platform/software_device.h"

namespace platform {

namespace {

std::vector<ScreenInfo>& ScreenTable() {
    static std::vector<ScreenInfo> screens;
    return screens;
}

// Every screen but the primary is known by a GUID made from its position in the list.
Guid ScreenGuid(uint32_t index) {
    return {0x4C554D53, 0x4352, 0x4E00, {0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(index)}};
}

// A "<key>: <number> kB" line of /proc/meminfo, in bytes.
bool MemInfoBytes(const char* key, uint64_t& bytes) {
    FILE* file = fopen("/proc/meminfo", "r");
    if (!file) return false;
    char line[256];
    bool found = false;
    const size_t keyLength = strlen(key);
    while (!found && fgets(line, sizeof line, file)) {
        unsigned long long kilobytes = 0;
        // The colon right after the key makes the whole name match, not just the start of a longer
        // one. `bytes` is written only on success.
        if (strncmp(line, key, keyLength) == 0 && line[keyLength] == ':' &&
            sscanf(line + keyLength + 1, "%llu", &kilobytes) == 1) {
            bytes = kilobytes * 1024;
            found = true;
        }
    }
    fclose(file);
    return found;
}

}  // namespace

void SetScreens(std::vector<ScreenInfo> screens) {
    ScreenTable() = std::move(screens);
}

const std::vector<ScreenInfo>& Screens() {
    return ScreenTable();
}

void EnumerateDisplayDrivers(const DriverCallback& callback) {
    const std::vector<ScreenInfo>& screens = Screens();
    for (uint32_t i = 0; i < screens.size(); ++i) {
        // Lives for one pass of the loop, so a callback that wants to keep the GUID must copy it,
        // not the pointer.
        const Guid guid = ScreenGuid(i);
        if (!callback(i == 0 ? nullptr : &guid, screens[i].description.c_str(),
                      screens[i].name.c_str())) {
            return;
        }
    }
}

bool PrimarySurface::Blt(const Surface& source, const Rect& destination) {
    Window* window = clipper_ ? clipper_->window() : nullptr;
    // The clipper holds a plain pointer, so the Window object must still exist here, even once
    // destroyed() is true.
    if (!window || window->destroyed()) return false;
    int32_t x = 0, y = 0;
    window->ClientOrigin(x, y);
    // Screen to client coordinates: with the client area at (100, 50), a destination from (110,
    // 70) to (430, 310) becomes (10, 20) to (330, 260).
    window->Present(source, {destination.left - x, destination.top - y, destination.right - x,
                             destination.bottom - y});
    return true;
}

bool PrimarySurface::ColorFill(uint16_t color) {
    Window* window = clipper_ ? clipper_->window() : nullptr;
    if (!window || window->destroyed()) return false;
    window->FillClient(color);
    return true;
}

std::shared_ptr<DisplayDriver> DisplayDriver::Create(const Guid* guid) {
    const std::vector<ScreenInfo>& screens = Screens();
    for (uint32_t i = 0; i < screens.size(); ++i) {
        // The primary is found only by a null GUID; ScreenGuid(0) matches nothing, in keeping with
        // the enumeration, which passes null for it.
        if (guid ? (i > 0 && *guid == ScreenGuid(i)) : i == 0) {
            return std::make_shared<DisplayDriver>(screens[i]);
        }
    }
    return nullptr;
}

void DisplayDriver::EnumDisplayModes(
    const std::function<void(const DisplayMode&)>& callback) const {
    callback({screen_.width, screen_.height, 16});
    callback({screen_.width, screen_.height, 32});
}

bool DisplayDriver::AvailableMemory(uint32_t caps, uint64_t& total, uint64_t& available) const {
    // The non-local bit makes the request fail even when combined with others; the remaining bits
    // do not affect the result.
    if (caps & kMemoryNonLocal) return false;
    uint64_t totalBytes = 0, availableBytes = 0;
    // Both figures are read into locals first, so a failure leaves the caller's values untouched.
    if (!MemInfoBytes("MemTotal", totalBytes) || !MemInfoBytes("MemAvailable", availableBytes)) {
        return false;
    }
    total = totalBytes;
    available = availableBytes;
    return true;
}

bool DisplayDriver::SetCooperativeLevel(Window*, uint32_t flags) {
    if (flags != kCooperateNormal) return false;
    cooperating_ = true;
    return true;
}

std::shared_ptr<PrimarySurface> DisplayDriver::CreatePrimarySurface() {
    return cooperating_ ? std::make_shared<PrimarySurface>() : nullptr;
}

SurfaceRef DisplayDriver::CreatePlainSurface(uint32_t width, uint32_t height) {
    return Surface::Create(width, height, PixelFormat::Rgb565());
}

SurfaceRef DisplayDriver::CreateDepthSurface(uint32_t width, uint32_t height,
                                             const ZBufferFormat& format) {
    // Only the z-buffer flag and depthBits decide the format; bitsPerPixel is not consulted.
    if (!(format.flags & kFormatZBuffer) || !SoftwareDevice::SupportsDepthBits(format.depthBits)) {
        return nullptr;
    }
    return Surface::Create(width, height, SoftwareDevice::DepthFormat(format.depthBits));
}

std::shared_ptr<Clipper> DisplayDriver::CreateClipper() {
    return std::make_shared<Clipper>();
}

bool DisplayDriver::AttachDepthBuffer(const SurfaceRef& target, const SurfaceRef& depth) {
    // A target that already has a depth buffer is refused, so each live target has at most one
    // entry.
    if (!target || !depth || target->width() != depth->width() ||
        target->height() != depth->height() || AttachedDepthBuffer(*target)) {
        return false;
    }
    // Entries own their depth surface but not the target, so the depth buffer of a target that is
    // gone stays allocated until this purge at the next successful attach.
    std::erase_if(attachments_, [](const Attachment& a) { return a.target.expired(); });
    attachments_.push_back({target, depth});
    return true;
}

SurfaceRef DisplayDriver::AttachedDepthBuffer(const Surface& target) const {
    for (const Attachment& attachment : attachments_) {
        // An expired target locks to null, which never equals the address of a live surface, so
        // stale entries are passed over.
        if (attachment.target.lock().get() == &target) return attachment.depth;
    }
    return nullptr;
}

std::shared_ptr<Renderer3D> DisplayDriver::QueryRenderer3D() {
    // shared_from_this needs a driver owned by a shared_ptr, as Create returns it; one on the
    // stack would throw.
    return std::make_shared<Renderer3D>(shared_from_this());
}

}  // namespace platform

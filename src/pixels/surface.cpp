/*
 * Makes pixel buffers and mip chains in main memory and lends their pixels to one lock at a time.
 * All surfaces draw their content versions from one counter, which is why versions differ between
 * surfaces too. The injected faults are also shared and are used up by whichever surface comes
 * next.
 */
#include "pixels/surface.h"

namespace platform {

namespace {

// Largest side we accept; keeps width x height x 4 far below any overflow.
constexpr uint32_t kMaxSide = 16384;

// With skip 2 and fail 1, two calls pass, the third fails and later ones pass again.
struct FaultCounter {
    uint32_t skip = 0;
    uint32_t fail = 0;
    // True when this call is to fail.
    bool Next() {
        if (fail == 0) return false;
        if (skip > 0) {
            --skip;
            return false;
        }
        --fail;
        return true;
    }
};

FaultCounter createFaults;
FaultCounter lockFaults;
uint64_t lastContentVersion = 0;

}  // namespace

// Rows are padded to a multiple of 4 bytes: 3 pixels of 16 bits take 6 bytes and get a pitch of 8.
// The pixels start as zeros.
Surface::Surface(uint32_t width, uint32_t height, const PixelFormat& format)
    : width_(width),
      height_(height),
      pitch_((width * (format.bitsPerPixel / 8) + 3) & ~3u),
      format_(format),
      pixels_(static_cast<size_t>(pitch_) * height),
      contentVersion_(++lastContentVersion) {}

SurfaceRef Surface::Create(uint32_t width, uint32_t height, const PixelFormat& format,
                           uint32_t mipLevels) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || mipLevels == 0 ||
        (format.bitsPerPixel != 16 && format.bitsPerPixel != 32)) {
        return nullptr;
    }
    // Tested after the arguments, so a rejected size uses up no injected fault; a whole mip chain
    // counts as one creation.
    if (createFaults.Next()) return nullptr;
    auto top = std::make_shared<Surface>(width, height, format);
    Surface* level = top.get();
    for (uint32_t i = 1; i < mipLevels; ++i) {
        // Each side stops at 1 on its own: 4 x 1 goes to 2 x 1, then 1 x 1, and stays there for
        // further levels.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        level->next_ = std::make_shared<Surface>(width, height, format);
        level = level->next_.get();
    }
    return top;
}

bool Surface::Lock(LockedSurface& out) {
    // A surface that is already locked fails before the fault counter is asked, so it uses up no
    // injected fault.
    if (locked_ || lockFaults.Next()) return false;
    locked_ = true;
    contentVersion_ = ++lastContentVersion;
    out = {width_, height_, static_cast<int32_t>(pitch_), pixels_.data(), format_};
    return true;
}

void Surface::Unlock() {
    locked_ = false;
    // Pixels may have changed since Lock raised the version, so a copy converted during the lock
    // must go stale as well.
    contentVersion_ = ++lastContentVersion;
}

void SurfaceFaults::FailCreations(uint32_t n, uint32_t skip) { createFaults = {skip, n}; }
void SurfaceFaults::FailLocks(uint32_t n, uint32_t skip) { lockFaults = {skip, n}; }
void SurfaceFaults::Reset() {
    createFaults = {};
    lockFaults = {};
}

}  // namespace platform

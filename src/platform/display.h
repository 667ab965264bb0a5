#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pixels/surface.h"
#include "platform/guid.h"
#include "platform/window.h"

namespace platform {

class Renderer3D;

// One screen as the window system reports it.
struct ScreenInfo {
    std::string name;
    std::string description;
    uint32_t width;
    uint32_t height;
};

// The screens of the machine, the primary first; registered by the window system at start.
void SetScreens(std::vector<ScreenInfo> screens);
const std::vector<ScreenInfo>& Screens();

// Every display driver: one per screen, the primary first and without a GUID. The callback
// gets the GUID (null for the primary), the description and the name, and returns false to
// stop the enumeration.
using DriverCallback =
    std::function<bool(const Guid* guid, const char* description, const char* name)>;
void EnumerateDisplayDrivers(const DriverCallback& callback);

struct DisplayMode {
    uint32_t width;
    uint32_t height;
    uint32_t bitsPerPixel;
};

// Memory the surfaces come from, for AvailableMemory: bits may be combined.
constexpr uint32_t kMemoryVideo = 0x4000;
constexpr uint32_t kMemoryLocal = 0x10000000;
constexpr uint32_t kMemoryNonLocal = 0x20000000;
constexpr uint32_t kMemoryTexture = 0x1000;

// Ways a program shares the display; windowed programs use kCooperateNormal.
constexpr uint32_t kCooperateNormal = 0x8;

// Ties the screen image to a window: blits to the screen land only in its client area.
class Clipper {
public:
    void SetWindow(Window* window) { window_ = window; }
    Window* window() const { return window_; }

private:
    Window* window_ = nullptr;
};

// The screen. Blits reach it only through a clipper's window.
class PrimarySurface {
public:
    void SetClipper(std::shared_ptr<Clipper> clipper) { clipper_ = std::move(clipper); }
    // Copies the whole source, scaled, into the rectangle given in screen coordinates.
    bool Blt(const Surface& source, const Rect& destination);
    // Fills the window's whole client area with the colour.
    bool ColorFill(uint16_t color);

private:
    std::shared_ptr<Clipper> clipper_;
};

// The z-buffer formats the 3D device offers; depthBits of depth in a pixel of bitsPerPixel.
constexpr uint32_t kFormatZBuffer = 0x400;
struct ZBufferFormat {
    uint32_t flags;
    uint32_t depthBits;
    uint32_t bitsPerPixel;
};

// The drawing side of one screen: its display modes, the surfaces the program draws into and
// the memory they come from. Windowed use only: the display mode is never changed.
class DisplayDriver : public std::enable_shared_from_this<DisplayDriver> {
public:
    // Null when no screen has that GUID (null: the primary screen) or there is no screen.
    static std::shared_ptr<DisplayDriver> Create(const Guid* guid);

    explicit DisplayDriver(const ScreenInfo& screen) : screen_(screen) {}

    // The screen's size at 16 and 32 bits per pixel: the window's picture is converted to
    // whatever the screen shows.
    void EnumDisplayModes(const std::function<void(const DisplayMode&)>& callback) const;

    // Surfaces live in main memory, so the local memory is that of the machine; there is no
    // other kind, and asking for it fails.
    bool AvailableMemory(uint32_t caps, uint64_t& total, uint64_t& available) const;

    // Only kCooperateNormal; the window may be null while no surface is shown.
    bool SetCooperativeLevel(Window* window, uint32_t flags);
    bool RestoreDisplayMode() { return true; }

    // Null until a cooperative level is set.
    std::shared_ptr<PrimarySurface> CreatePrimarySurface();
    // Off-screen surfaces take the display format, RGB 565.
    SurfaceRef CreatePlainSurface(uint32_t width, uint32_t height);
    SurfaceRef CreateDepthSurface(uint32_t width, uint32_t height, const ZBufferFormat& format);
    std::shared_ptr<Clipper> CreateClipper();

    // Gives a render target its depth buffer; both must have the same size.
    bool AttachDepthBuffer(const SurfaceRef& target, const SurfaceRef& depth);
    SurfaceRef AttachedDepthBuffer(const Surface& target) const;

    std::shared_ptr<Renderer3D> QueryRenderer3D();

private:
    struct Attachment {
        std::weak_ptr<Surface> target;
        SurfaceRef depth;
    };

    ScreenInfo screen_;
    bool cooperating_ = false;
    std::vector<Attachment> attachments_;
};

}  // namespace platform

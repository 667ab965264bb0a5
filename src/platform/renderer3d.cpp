/*
 * Offers one built-in software device: it is listed with its capabilities and depth formats, and
 * its GUID is the key that the z-buffer listing and device creation accept.
 */
#include "platform/renderer3d.h"

namespace platform {

namespace {

constexpr Guid kSoftwareDeviceGuid = {
    0x4C554D53, 0x5357, 0x5244, {'r', 'a', 's', 't', 'e', 'r', 0, 1}};
constexpr char kSoftwareDeviceName[] = "Software rasterizer";
constexpr char kSoftwareDeviceDescription[] = "RGB 565 rasterizer with 16 and 24-bit depth";

}  // namespace

void Renderer3D::EnumDevices(
    const std::function<bool(const char*, const char*, const DeviceDescription&)>& callback) const {
    const DeviceDescription software = {kSoftwareDeviceGuid,
                                        kDeviceRasterizes | kDeviceDrawsPrimitives, kDepthBits16,
                                        kDepthBits16 | kDepthBits24};
    // The callback's answer is ignored, since with a single device there is no further one to hold
    // back.
    callback(kSoftwareDeviceDescription, kSoftwareDeviceName, software);
}

void Renderer3D::EnumZBufferFormats(
    const Guid& device, const std::function<bool(const ZBufferFormat&)>& callback) const {
    if (!(device == kSoftwareDeviceGuid)) return;
    const ZBufferFormat formats[] = {{kFormatZBuffer, 16, 16}, {kFormatZBuffer, 24, 32}};
    for (const ZBufferFormat& format : formats) {
        if (!callback(format)) return;
    }
}

std::unique_ptr<SoftwareDevice> Renderer3D::CreateDevice(const Guid& device,
                                                         const SurfaceRef& target) {
    // The null test must come before `*target` is used below. A missing or unsuitable depth buffer
    // is left for SoftwareDevice::Create to refuse.
    if (!(device == kSoftwareDeviceGuid) || !target) return nullptr;
    return SoftwareDevice::Create(target, driver_->AttachedDepthBuffer(*target));
}

}  // namespace platform

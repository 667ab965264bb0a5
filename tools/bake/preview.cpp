/*
 * Renders one frame of the loaded level in software and saves it in the format its file name asks
 * for. WritePreview settles the format first, then sets up device, projection and camera, draws
 * the frame, adds the logo and hands the back buffer to the PNG or BMP writer. The level, its
 * lights and its lightmaps must be loaded before the call.
 */
#include "preview.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "base/log.h"
#include "graphics/device_context.h"
#include "interchange/gltf_image.h"
#include "level/file_replacement.h"
#include "level/level.h"
#include "level/screenshot.h"
#include "platform/software_device.h"
#include "render/device_states.h"
#include "render/frame_render.h"
#include "render/logo.h"
#include "render/start_view.h"
#include "world/level_lightmaps.h"

namespace {

// Writes the frame as a PNG through a temporary file, as the BMP is written.
int SaveSurfacePng(platform::Surface& surface, const std::string& path) {
    ImagePixels pixels;
    std::vector<uint8_t> png;
    // The picture is encoded in memory before the output is opened, so a failure here leaves an
    // existing file untouched.
    if (!CopySurfacePixels(surface, pixels) ||
        !interchange::EncodePng(interchange::RgbOfPixels(pixels), png)) {
        return 0;
    }
    ReplacingFile file;
    if (!file.Open(path)) return 0;
    LogMessage("Creating screen <%s>\n", path.c_str());
    file.Write(png.data(), png.size());
    return file.Commit();
}

}  // namespace

std::optional<PreviewFormat> PreviewFormatOf(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // tolower is undefined for negative values, hence the unsigned char parameter. ".PNG" and
    // ".Png" both count as ".png".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".png") return PreviewFormat::Png;
    if (extension == ".bmp") return PreviewFormat::Bmp;
    return std::nullopt;
}

int WritePreview(const std::string& path, const std::optional<PreviewCamera>& view) {
    const std::optional<PreviewFormat> format = PreviewFormatOf(path);
    if (!format) return 0;
    // The editor's default window: its size, projection and the start-up device states.
    auto backBuffer =
        platform::Surface::Create(kDefaultWidth, kDefaultHeight, platform::PixelFormat::Rgb565());
    // The device draws into backBuffer, which is kept here because the logo and the file writer
    // need it afterwards.
    auto device = platform::SoftwareDevice::Create(
        backBuffer, platform::Surface::Create(kDefaultWidth, kDefaultHeight,
                                              platform::SoftwareDevice::DepthFormat(16)));
    if (!device) return 0;
    // The far plane the editor starts with: pushed out to the whole level by its start view.
    const std::optional<LevelView> startView = ReadStartView();
    // Taken from the start view even when a camera is given, so moving the camera does not change
    // the depth range.
    const float farPlane =
        startView ? FarPlaneReachingLevel(TheLevel(), *startView, kFarPlane) : kFarPlane;
    ApplyStartupDeviceStates(*device, kFieldOfView, NearPlaneForFarPlane(farPlane, kNearPlane),
                             farPlane);
    // The given camera wins, then the level's start view, then a default LevelView.
    PlaceCameraAtView(*device, view ? *view : startView.value_or(LevelView{}));

    device->BeginScene();
    device->Clear(platform::kClearTarget | platform::kClearZBuffer, 0, 1.0f);
    RenderFrame(*device, levelLightmaps.tables);
    device->EndScene();
    // Drawn straight onto the surface after the scene has ended, so it lies over the frame.
    DrawLogo(*backBuffer, kDefaultHeight);
    return *format == PreviewFormat::Png ? SaveSurfacePng(*backBuffer, path)
                                         : SaveSurfaceBmp(*backBuffer, path.c_str());
}

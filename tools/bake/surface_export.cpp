/*
 * Writes lightmap surfaces out as 24-bit BMP files for inspection. ExportAllSurfaces makes the
 * folder, then walks the static lightmaps and the light list, passing each surface to
 * ExportSurface, which unpacks its 16-bit pixels. The first failure stops the export and names the
 * path; files already written stay.
 */
#include "surface_export.h"

#include <filesystem>

#include "level/image_writer.h"
#include "level/pixel_channels.h"
#include "level/textures.h"
#include "lightmap/lightmap.h"
#include "lights/light_list.h"

bool ExportSurface(platform::Surface& surface, const std::string& path) {
    platform::LockedSurface locked;
    if (!surface.Lock(locked)) return false;
    const ChannelMask red = DescribeMask(locked.format.redMask);
    const ChannelMask green = DescribeMask(locked.format.greenMask);
    const ChannelMask blue = DescribeMask(locked.format.blueMask);
    ImagePixels image = MakeImage(locked.dwWidth, locked.dwHeight);
    for (uint32_t y = 0; y < locked.dwHeight; ++y) {
        // Rows are lPitch bytes apart, which may be more than the 2 * dwWidth bytes of pixels they
        // hold.
        const uint8_t* row = static_cast<const uint8_t*>(locked.lpSurface) +
                             static_cast<ptrdiff_t>(y) * locked.lPitch;
        for (uint32_t x = 0; x < locked.dwWidth; ++x) {
            // Pixels are two bytes, low byte first: 0x00 then 0xF8 reads as 0xF800.
            const uint32_t pixel = row[2 * x] | row[2 * x + 1] << 8;
            uint8_t* out = PixelAt(image, x, y);
            // BMP stores its channels as blue, green, red.
            out[0] = UnpackChannel(pixel, blue);
            out[1] = UnpackChannel(pixel, green);
            out[2] = UnpackChannel(pixel, red);
        }
    }
    surface.Unlock();
    return ReplaceWithBmp24(path.c_str(), image);
}

bool ExportAllSurfaces(const std::string& folder, std::string& failed) {
    namespace fs = std::filesystem;
    std::error_code error;
    // A folder that already exists is not an error.
    fs::create_directories(folder, error);
    if (error) {
        failed = folder;
        return false;
    }
    const fs::path base(folder);
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        const std::string path = (base / ("lm" + std::to_string(i) + ".bmp")).string();
        // Files are numbered by lightmap, not by texture index. A missing surface fails the export
        // here, whereas an empty dynamic slot below is skipped.
        platform::Surface* surface = textureSurfaces[lightmaps[i].textureIndex].get();
        if (!surface || !ExportSurface(*surface, path)) {
            failed = path;
            return false;
        }
    }
    uint32_t j = 0;
    // The list's first node is passed over. j also counts lights that are not dynamic, so if only
    // the third light is dynamic its first file is light2_slot0.bmp.
    for (const Light* light = LightList ? LightList->next : nullptr; light;
         light = light->next, ++j) {
        for (uint32_t s = 0; light->isDynamic && light->dlmSurfaces && s < light->dlmCount; ++s) {
            platform::Surface* surface = light->dlmSurfaces[s].get();
            if (!surface) continue;
            const std::string name =
                "light" + std::to_string(j) + "_slot" + std::to_string(s) + ".bmp";
            if (!ExportSurface(*surface, (base / name).string())) {
                failed = (base / name).string();
                return false;
            }
        }
    }
    return true;
}

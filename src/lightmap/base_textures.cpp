/*
 * Walks the texels of the lightmaps and, for each texture index first met on a covered one,
 * unpacks that texture's 16-bit surface into floats. A failed read still leaves an entry in the
 * map, with zero width and height, so each texture is tried and logged at most once.
 */
#include "lightmap/base_textures.h"

#include "base/log.h"
#include "level/pixel_channels.h"

namespace {

constexpr uint32_t kLockTries = 1000;

TextureColours ReadTexture(std::span<const platform::SurfaceRef> textures, uint32_t textureIndex) {
    TextureColours colours;
    platform::Surface* surface =
        textureIndex < textures.size() ? textures[textureIndex].get() : nullptr;
    platform::LockedSurface locked;
    bool isLocked = false;
    // A refused lock is retried at once, without a pause; a null surface skips the loop and ends
    // as unreadable.
    for (uint32_t i = 0; surface && !isLocked && i < kLockTries; ++i)
        isLocked = surface->Lock(locked);
    if (!isLocked || locked.format.bitsPerPixel != 16) {
        // A surface of another pixel depth gets here still locked.
        if (isLocked) surface->Unlock();
        LogMessage("Bounce light: base texture %u cannot be read; it reflects nothing\n",
                   textureIndex);
        return colours;
    }
    // Blue, green, red order makes k below both the mask and the offset in bgr.
    const ChannelMask channels[3] = {DescribeMask(locked.format.blueMask),
                                     DescribeMask(locked.format.greenMask),
                                     DescribeMask(locked.format.redMask)};
    colours.width = locked.dwWidth;
    colours.height = locked.dwHeight;
    colours.bgr.resize(3 * static_cast<size_t>(colours.width) * colours.height);
    const auto* rows = static_cast<const uint8_t*>(locked.lpSurface);
    for (uint32_t r = 0; r < colours.height; ++r) {
        // Rows are lPitch bytes apart, which may differ from 2 * width; the signed cast keeps a
        // negative pitch working.
        const uint8_t* row = rows + static_cast<ptrdiff_t>(r) * locked.lPitch;
        for (uint32_t c = 0; c < colours.width; ++c) {
            // Low byte first: bytes 0x34, 0x12 give 0x1234.
            const uint32_t pixel = row[2 * c] | (uint32_t{row[2 * c + 1]} << 8);
            for (int k = 0; k < 3; ++k) {
                colours.bgr[3 * (static_cast<size_t>(r) * colours.width + c) + k] =
                    UnpackChannel(pixel, channels[k]) / 255.0f;
            }
        }
    }
    surface->Unlock();
    return colours;
}

}  // namespace

BaseTextureColours ReadBaseTextures(const LightmapTables& tables,
                                    std::span<const platform::SurfaceRef> textureSurfaces) {
    BaseTextureColours textures;
    const LevelObject* seen = nullptr;  // runs of texels share an object: looked up once
    for (uint32_t l = 0; l < tables.lightmapCount; ++l) {
        const Lightmap& lightmap = tables.lightmaps[l];
        for (size_t t = 0; t < static_cast<size_t>(lightmap.size) * lightmap.size; ++t) {
            const LevelObject* object = lightmap.texels[t].object;
            if (!object || object == seen) continue;
            seen = object;
            // Different objects can share a texture, which `seen` does not catch.
            if (!textures.contains(object->textureIndex)) {
                textures.emplace(object->textureIndex,
                                 ReadTexture(textureSurfaces, object->textureIndex));
            }
        }
    }
    return textures;
}

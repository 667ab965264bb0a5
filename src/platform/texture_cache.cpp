/*
 * Keeps a 32-bit copy of the mip levels of each 16-bit texture, found by the surface's address.
 * View looks up the entry, has Current compare it with the live mip chain, and lets Convert
 * rebuild the copy when the two differ. DropUnused frees the copies of surfaces that no longer
 * exist.
 */
#include "platform/texture_cache.h"

#include <cstring>

#include "platform/color_tables.h"

namespace platform::raster {

bool TextureCache::Current(const Entry& entry, const Surface& top) {
    // A new entry holds no surface and so counts as expired, as does one whose address a later
    // surface has taken over.
    if (entry.surface.expired()) return false;
    int i = 0;
    for (const Surface* level = &top; level && i < kMaxTextureLevels;
         level = level->NextMipLevel().get(), ++i) {
        if (i >= entry.view.levelCount || entry.versions[i] != level->contentVersion()) {
            return false;
        }
    }
    // A chain that has lost levels since the conversion ends early and fails here.
    return i == entry.view.levelCount;
}

void TextureCache::Convert(Entry& entry, const SurfaceRef& top) {
    const ColorTables& tables = Tables();
    const bool alpha = top->format() == PixelFormat::Argb4444();
    entry.surface = top;
    size_t total = 0;
    int count = 0;
    for (const Surface* level = top.get(); level && count < kMaxTextureLevels;
         level = level->NextMipLevel().get(), ++count) {
        total += static_cast<size_t>(level->width()) * level->height();
    }
    // Sized once for all levels, because the level pointers set below point into this buffer.
    entry.texels.resize(total);
    entry.view.levelCount = count;
    uint32_t* out = entry.texels.data();
    const Surface* level = top.get();
    for (int i = 0; i < count; ++i, level = level->NextMipLevel().get()) {
        const int w = static_cast<int>(level->width());
        const int h = static_cast<int>(level->height());
        entry.versions[i] = level->contentVersion();
        // A width of 64 gets mask 63; 48 gets 0, since 48 & 47 is 32.
        entry.view.level[i] = {out, w, h, (w & (w - 1)) ? 0 : w - 1, (h & (h - 1)) ? 0 : h - 1};
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = level->bits() + static_cast<size_t>(y) * level->pitch();
            for (int x = 0; x < w; ++x) {
                uint16_t pixel;
                memcpy(&pixel, row + 2 * x, 2);
                *out++ = alpha ? Expand4444(pixel, tables) : Expand565(pixel, tables);
            }
        }
    }
}

const TextureView& TextureCache::View(const SurfaceRef& texture) {
    Entry& entry = entries_[texture.get()];
    if (!Current(entry, *texture)) Convert(entry, texture);
    return entry.view;
}

void TextureCache::DropUnused() {
    std::erase_if(entries_, [](const auto& item) { return item.second.surface.expired(); });
}

}  // namespace platform::raster

/*
 * Converts 16-bit surfaces with their mip levels into 32-bit texels and keeps them per surface
 * address until the content changes. A lookup compares each level's content version with the one
 * recorded at conversion and rebuilds the whole entry on a mismatch. The views handed out point
 * into the entry's own buffers, so they are good only until it is converted again or dropped.
 */
#include "raster/texture_cache.h"

#include <algorithm>
#include <cstring>

#include "raster/color_tables.h"

namespace platform::raster {

bool TextureCache::Current(const Entry& entry, const Surface& top) {
    // Entries are keyed by address, so a new surface may land on a dead one's key; a newly created
    // entry also counts as expired.
    if (entry.surface.expired()) return false;
    int i = 0;
    for (const Surface* level = &top; level && i < kMaxTextureLevels;
         level = level->NextMipLevel().get(), ++i) {
        if (i >= entry.view.levelCount || entry.versions[i] != level->contentVersion()) {
            return false;
        }
    }
    // A chain that has become shorter leaves i below the cached count.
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
        total +=
            PaddedTexelCount(static_cast<int>(level->width()), static_cast<int>(level->height()));
    }
    // Sized once for all levels, because the views keep pointers into this buffer and growing it
    // later could move it.
    entry.texels.resize(total);
    entry.view.levelCount = count;
    uint32_t* out = entry.texels.data();
    const Surface* level = top.get();
    for (int i = 0; i < count; ++i, level = level->NextMipLevel().get()) {
        const int w = static_cast<int>(level->width());
        const int h = static_cast<int>(level->height());
        entry.versions[i] = level->contentVersion();
        // A mask of 0 means the side can't be wrapped by masking: 64 gives 63, but 48 gives 0, as
        // does 1.
        const TextureLevel view{out,  w, h, (w & (w - 1)) ? 0 : w - 1, (h & (h - 1)) ? 0 : h - 1,
                                w + 1};
        entry.view.level[i] = view;
        entry.view.widths[i] = view.width;
        entry.view.heights[i] = view.height;
        entry.view.widthMasks[i] = view.widthMask;
        entry.view.heightMasks[i] = view.heightMask;
        entry.view.pitches[i] = view.pitch;
        entry.view.offsets[i] = static_cast<int32_t>(out - entry.texels.data());
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = level->bits() + static_cast<size_t>(y) * level->pitch();
            uint32_t* to = out + static_cast<size_t>(y) * view.pitch;
            for (int x = 0; x < w; ++x) {
                uint16_t pixel;
                memcpy(&pixel, row + 2 * x, 2);
                to[x] = alpha ? Expand4444(pixel, tables) : Expand565(pixel, tables);
            }
        }
        FillWrapCopies(out, w, h);
        out += PaddedTexelCount(w, h);
    }
    const TextureLevel& top0 = entry.view.level[0];
    const int stride = top0.width + 1;
    // Row 0 and column 0 stay zero; entry (x + 1, y + 1) counts the nonzero texels from (0, 0)
    // through (x, y).
    entry.nonBlackSums.assign(static_cast<size_t>(stride) * (top0.height + 1), 0);
    for (int y = 0; y < top0.height; ++y) {
        uint32_t rowCount = 0;
        for (int x = 0; x < top0.width; ++x) {
            rowCount += top0.texels[y * top0.pitch + x] != 0;
            entry.nonBlackSums[(y + 1) * stride + x + 1] =
                entry.nonBlackSums[y * stride + x + 1] + rowCount;
        }
    }
    entry.view.nonBlackSums = entry.nonBlackSums.data();
}

// Columns go first so that the copied row brings its corner along: at 4x2, texel 4 takes texel 0,
// then texels 10 to 14 take 0 to 4.
void FillWrapCopies(uint32_t* texels, int width, int height) {
    const size_t pitch = static_cast<size_t>(width) + 1;
    for (int y = 0; y < height; ++y) texels[y * pitch + width] = texels[y * pitch];
    std::copy_n(texels, pitch, texels + height * pitch);
}

// Both corners are inclusive and clamped to the level, so an area outside it tests the nearest
// edge texels. Columns 2 to 3 subtract the sums at 2 from those at 4.
bool LevelZeroBlack(const TextureView& view, int x0, int y0, int x1, int y1) {
    const TextureLevel& level = view.level[0];
    x0 = std::clamp(x0, 0, level.width - 1);
    y0 = std::clamp(y0, 0, level.height - 1);
    x1 = std::clamp(x1, x0, level.width - 1) + 1;
    y1 = std::clamp(y1, y0, level.height - 1) + 1;
    const int stride = level.width + 1;
    const uint32_t* sums = view.nonBlackSums;
    return sums[y1 * stride + x1] - sums[y0 * stride + x1] - sums[y1 * stride + x0] +
               sums[y0 * stride + x0] ==
           0;
}

const TextureView& TextureCache::View(const SurfaceRef& texture) {
    Entry& entry = entries_[texture.get()];
    if (!Current(entry, *texture)) Convert(entry, texture);
    return entry.view;
}

// False for a texture not cached yet, and the lookup adds no entry.
bool TextureCache::WouldReconvert(const SurfaceRef& texture) const {
    const auto found = entries_.find(texture.get());
    return found != entries_.end() && !Current(found->second, *texture);
}

void TextureCache::DropUnused() {
    std::erase_if(entries_, [](const auto& item) { return item.second.surface.expired(); });
}

}  // namespace platform::raster

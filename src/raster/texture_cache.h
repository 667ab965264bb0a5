#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pixels/surface.h"
#include "raster/texture_sampler.h"

namespace platform::raster {

// Textures as the sampler reads them: every mip level converted once to 8-bit channels and
// converted again only when a level's content version has changed (a lock wrote to it).
class TextureCache {
public:
    // The converted texture; valid until the next call. The surface must be RGB 565 or
    // ARGB 4444.
    const TextureView& View(const SurfaceRef& texture);

    // True when View would convert again into a copy handed out before (its surface has been
    // written, or freed and its address reused).
    bool WouldReconvert(const SurfaceRef& texture) const;

    // Forgets the copies of surfaces that no longer exist.
    void DropUnused();

private:
    struct Entry {
        std::weak_ptr<Surface> surface;
        uint64_t versions[kMaxTextureLevels];
        std::vector<uint32_t> texels;
        std::vector<uint32_t> nonBlackSums;
        TextureView view;
    };

    static bool Current(const Entry& entry, const Surface& top);
    static void Convert(Entry& entry, const SurfaceRef& top);

    std::unordered_map<const Surface*, Entry> entries_;
};

}  // namespace platform::raster

#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "lightmap/lightmap.h"
#include "pixels/surface.h"

// The top level of a texture as blue, green, red floats in [0, 1].
struct TextureColours {
    uint32_t width = 0, height = 0;
    std::vector<float> bgr;

    const float* At(double u, double v) const {
        const auto wrap = [](double t, uint32_t size) {
            const double cell = std::floor((t - std::floor(t)) * size);
            return cell >= size ? size - 1 : static_cast<uint32_t>(cell);
        };
        return &bgr[3 * (static_cast<size_t>(wrap(v, height)) * width + wrap(u, width))];
    }
};

// The colours of the base textures of the objects that hold covered texels, by texture index;
// what bounce light reflects.
using BaseTextureColours = std::map<uint32_t, TextureColours>;

// Reads the base texture of every object that holds a covered texel of the tables, locking its
// surface (one of `textureSurfaces`, one per texture of the level) while it is read. A texture
// that cannot be read is logged and gets no colours.
BaseTextureColours ReadBaseTextures(const LightmapTables& tables,
                                    std::span<const platform::SurfaceRef> textureSurfaces);

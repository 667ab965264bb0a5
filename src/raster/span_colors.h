#pragma once

// The colour operation of the texture stage: a pixel's colour from its texel and diffuse colour,
// and a register's from its texels.

#include <algorithm>
#include <cstdint>

#include "raster/color_lanes.h"
#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/span_texels.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

// a x b / 255, rounded, for 8-bit channels.
LUMAREN_HOT uint32_t MulChannel(uint32_t a, uint32_t b) {
    const uint32_t p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

LUMAREN_HOT uint32_t Channel(uint32_t rgb, int shift) {
    return (rgb >> shift) & 255;
}

LUMAREN_HOT uint32_t Modulate(uint32_t a, uint32_t b) {
    return (MulChannel(Channel(a, 16), Channel(b, 16)) << 16) |
           (MulChannel(Channel(a, 8), Channel(b, 8)) << 8) |
           MulChannel(Channel(a, 0), Channel(b, 0));
}

LUMAREN_HOT uint32_t ToChannel(float value) {
    const float clamped = std::max(0.0f, std::min(255.0f, value));
    return static_cast<uint32_t>(clamped + 0.5f);
}

LUMAREN_HOT uint32_t Diffuse(const PixelState& s, const PixelCursor& c) {
    if (s.constantDiffuse) return s.diffuse;
    return (ToChannel(c.r) << 16) | (ToChannel(c.g) << 8) | ToChannel(c.b);
}

template <bool Textured, uint32_t Address, bool Lod, ColorMode Color>
LUMAREN_HOT uint32_t PixelColor(const PixelState& s, const PixelCursor& c, const TexelSpot& spot) {
    if constexpr (!Textured) {
        return Diffuse(s, c);
    } else if constexpr (Color == ColorMode::Texture) {
        return SampleTexture<Address, Lod>(s, spot);
    } else if constexpr (Color == ColorMode::TextureTimesDiffuse) {
        return Modulate(SampleTexture<Address, Lod>(s, spot), Diffuse(s, c));
    } else {
        const uint32_t diffuse = Diffuse(s, c);
        const uint32_t texel = SampleTexture<Address, Lod>(s, spot);
        const uint32_t arg1 = s.arg1Texture ? texel : diffuse;
        if (!s.modulate) return arg1;
        return Modulate(arg1, s.arg2Texture ? texel : diffuse);
    }
}

// The colour operation on a register's texels.
template <ColorMode Color, typename Ints>
LUMAREN_HOT ChannelHalves<Ints> ColorOfTexels(const PixelState& s,
                                              const ChannelHalves<Ints>& texels) {
    if constexpr (Color == ColorMode::TextureTimesDiffuse) {
        return ModulateHalves(texels, ChannelHalvesOf(Splat32<Ints>(static_cast<int>(s.diffuse))));
    } else {
        return texels;
    }
}

}  // namespace

}  // namespace platform::raster

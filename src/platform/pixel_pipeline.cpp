#include "platform/pixel_pipeline.h"

#include <algorithm>

#include "platform/color_tables.h"

namespace platform::raster {

namespace {

// Colour operations and blends with a path of their own; every other state takes the general
// one.
enum class ColorMode { Texture, TextureTimesDiffuse, General };
enum class BlendMode { None, Add, TwiceProduct, General };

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

// Per-channel sum saturating at 255: the carries of 9-bit sums mark the channels to fill.
LUMAREN_HOT uint32_t AddSaturate(uint32_t a, uint32_t b) {
    const uint32_t rb = (a & 0xFF00FF) + (b & 0xFF00FF);
    const uint32_t g = (a & 0xFF00) + (b & 0xFF00);
    const uint32_t carry = (rb & 0x1000100) | (g & 0x10000);
    return (rb & 0xFF00FF) | (g & 0xFF00) | (carry - (carry >> 8));
}

LUMAREN_HOT uint32_t BlendWeight(uint32_t factor, uint32_t src, uint32_t dest) {
    switch (factor) {
        case BlendOne:
            return 255;
        case BlendSrcColor:
            return src;
        case BlendDestColor:
            return dest;
        default:
            return 0;
    }
}

// source x srcBlend + target x destBlend, per channel, saturating at 255.
LUMAREN_HOT uint32_t GeneralBlend(const PixelState& s, uint32_t src, uint32_t dest) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t sc = Channel(src, shift);
        const uint32_t dc = Channel(dest, shift);
        const uint32_t sum = MulChannel(sc, BlendWeight(s.srcBlend, sc, dc)) +
                             MulChannel(dc, BlendWeight(s.destBlend, sc, dc));
        out |= std::min(sum, 255u) << shift;
    }
    return out;
}

template <BlendMode Blend>
LUMAREN_HOT uint32_t BlendPixel(const PixelState& s, uint32_t src, uint32_t dest) {
    if constexpr (Blend == BlendMode::Add) {
        return AddSaturate(src, dest);
    } else if constexpr (Blend == BlendMode::TwiceProduct) {
        const uint32_t product = Modulate(src, dest);
        return AddSaturate(product, product);
    } else {
        return GeneralBlend(s, src, dest);
    }
}

LUMAREN_HOT uint32_t ToChannel(float value) {
    const float clamped = std::max(0.0f, std::min(255.0f, value));
    return static_cast<uint32_t>(clamped + 0.5f);
}

LUMAREN_HOT uint32_t DepthValue(float z, float scale) {
    const float clamped = std::max(0.0f, std::min(1.0f, z));
    return static_cast<uint32_t>(clamped * scale + 0.5f);
}

template <uint32_t Address, bool Lod>
LUMAREN_HOT uint32_t SampleTexture(const PixelState& s, const Gradients& g, const PixelCursor& c) {
    const TextureView& view = *s.texture;
    const float w = 1.0f / c.oow;
    const float u = c.uow * w;
    const float v = c.vow * w;
    if constexpr (!Lod) {
        return SampleLevel<Address>(view.level[0], s.magLinear, u, v);
    } else {
        // Texels per pixel from the exact derivatives of u = (u/w) / (1/w).
        const float width = static_cast<float>(view.level[0].width);
        const float height = static_cast<float>(view.level[0].height);
        const float dudx = (g.uow[0] - u * g.oow[0]) * w * width;
        const float dvdx = (g.vow[0] - v * g.oow[0]) * w * height;
        const float dudy = (g.uow[1] - u * g.oow[1]) * w * width;
        const float dvdy = (g.vow[1] - v * g.oow[1]) * w * height;
        const float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
        const float lod = 0.5f * FastLog2(rho2);
        if (!(lod > 0.0f)) return SampleLevel<Address>(view.level[0], s.magLinear, u, v);
        if (!s.mipLinear) return SampleLevel<Address>(view.level[0], s.minLinear, u, v);
        const int last = view.levelCount - 1;
        if (lod >= static_cast<float>(last)) {
            return SampleLevel<Address>(view.level[last], s.minLinear, u, v);
        }
        const int level = static_cast<int>(lod);
        const uint32_t fraction = static_cast<uint32_t>((lod - static_cast<float>(level)) * 256.0f);
        const uint32_t near = SampleLevel<Address>(view.level[level], s.minLinear, u, v);
        const uint32_t far = SampleLevel<Address>(view.level[level + 1], s.minLinear, u, v);
        return LerpColor(near, far, fraction);
    }
}

LUMAREN_HOT uint32_t Diffuse(const PixelState& s, const PixelCursor& c) {
    if (s.constantDiffuse) return s.diffuse;
    return (ToChannel(c.r) << 16) | (ToChannel(c.g) << 8) | ToChannel(c.b);
}

template <bool Textured, uint32_t Address, bool Lod, ColorMode Color>
LUMAREN_HOT uint32_t PixelColor(const PixelState& s, const Gradients& g, const PixelCursor& c) {
    if constexpr (!Textured) {
        return Diffuse(s, c);
    } else if constexpr (Color == ColorMode::Texture) {
        return SampleTexture<Address, Lod>(s, g, c);
    } else if constexpr (Color == ColorMode::TextureTimesDiffuse) {
        return Modulate(SampleTexture<Address, Lod>(s, g, c), Diffuse(s, c));
    } else {
        const uint32_t diffuse = Diffuse(s, c);
        const uint32_t texel = SampleTexture<Address, Lod>(s, g, c);
        const uint32_t arg1 = s.arg1Texture ? texel : diffuse;
        if (!s.modulate) return arg1;
        return Modulate(arg1, s.arg2Texture ? texel : diffuse);
    }
}

template <typename DepthType>
LUMAREN_HOT bool DepthTest(const PixelState& s, uint8_t* row, int x, uint32_t z) {
    DepthType* depth = reinterpret_cast<DepthType*>(row) + x;
    if (z > *depth) return false;
    if (s.depthWrite) *depth = static_cast<DepthType>(z);
    return true;
}

template <bool Textured, uint32_t Address, bool Lod, ColorMode Color, BlendMode Blend>
void ShadeSpan(const PixelState& s, const Gradients& g, PixelCursor c, int count) {
    const ColorTables& t = Tables();
    uint16_t* target =
        reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(c.y) * s.targetPitch);
    uint8_t* depthRow = s.depth + static_cast<size_t>(c.y) * s.depthPitch;
    const uint8_t* ditherRow = DitherRows()[c.y & 3];
    for (int i = 0; i < count; ++i, ++c.x) {
        uint32_t z = DepthValue(c.z, s.depthScale);
        z = z > s.depthBias ? z - s.depthBias : 0;
        const bool passed = s.depth32 ? DepthTest<uint32_t>(s, depthRow, c.x, z)
                                      : DepthTest<uint16_t>(s, depthRow, c.x, z);
        if (passed) {
            uint32_t color = PixelColor<Textured, Address, Lod, Color>(s, g, c);
            // Adding black leaves the target as it is (a target pixel converts back to
            // itself), which spares most of the work where a dynamic light does not reach.
            const bool unchanged = Blend == BlendMode::Add && color == 0;
            if (!unchanged) {
                if constexpr (Blend != BlendMode::None) {
                    color = BlendPixel<Blend>(s, color, Expand565(target[c.x], t));
                }
                target[c.x] = Quantize565(color, s.dither ? ditherRow[c.x & 3] : kNoDither, t);
            }
        }
        c.z += g.z[0];
        c.oow += g.oow[0];
        c.uow += g.uow[0];
        c.vow += g.vow[0];
        if (!s.constantDiffuse) {
            c.r += g.r[0];
            c.g += g.g[0];
            c.b += g.b[0];
        }
    }
}

template <bool Textured, uint32_t Address, bool Lod, ColorMode Color>
SpanFunction ForBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::None:
            return &ShadeSpan<Textured, Address, Lod, Color, BlendMode::None>;
        case BlendMode::Add:
            return &ShadeSpan<Textured, Address, Lod, Color, BlendMode::Add>;
        case BlendMode::TwiceProduct:
            return &ShadeSpan<Textured, Address, Lod, Color, BlendMode::TwiceProduct>;
        default:
            return &ShadeSpan<Textured, Address, Lod, Color, BlendMode::General>;
    }
}

template <uint32_t Address, bool Lod>
SpanFunction ForColor(ColorMode color, BlendMode blend) {
    switch (color) {
        case ColorMode::Texture:
            return ForBlend<true, Address, Lod, ColorMode::Texture>(blend);
        case ColorMode::TextureTimesDiffuse:
            return ForBlend<true, Address, Lod, ColorMode::TextureTimesDiffuse>(blend);
        default:
            return ForBlend<true, Address, Lod, ColorMode::General>(blend);
    }
}

BlendMode BlendModeOf(const PixelState& s) {
    if (!s.blend) return BlendMode::None;
    if (s.srcBlend == BlendOne && s.destBlend == BlendOne) return BlendMode::Add;
    if (s.srcBlend == BlendDestColor && s.destBlend == BlendSrcColor) {
        return BlendMode::TwiceProduct;
    }
    return BlendMode::General;
}

ColorMode ColorModeOf(const PixelState& s) {
    if (!s.modulate && s.arg1Texture) return ColorMode::Texture;
    if (s.modulate && s.arg1Texture != s.arg2Texture) return ColorMode::TextureTimesDiffuse;
    return ColorMode::General;
}

}  // namespace

SpanFunction SelectSpanFunction(const PixelState& state, uint32_t address) {
    const BlendMode blend = BlendModeOf(state);
    const TextureView* view = state.texture;
    if (!view) return ForBlend<false, AddressWrap, false, ColorMode::General>(blend);
    // The level of detail matters only when minification samples differently from
    // magnification or picks among several levels.
    const bool lod =
        state.minLinear != state.magLinear || (state.mipLinear && view->levelCount > 1);
    const ColorMode color = ColorModeOf(state);
    if (address == AddressClamp) {
        return lod ? ForColor<AddressClamp, true>(color, blend)
                   : ForColor<AddressClamp, false>(color, blend);
    }
    return lod ? ForColor<AddressWrap, true>(color, blend)
               : ForColor<AddressWrap, false>(color, blend);
}

}  // namespace platform::raster

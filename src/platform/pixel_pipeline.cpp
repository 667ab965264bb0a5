#include "platform/pixel_pipeline.h"

#include <algorithm>

namespace platform::raster {

namespace {

enum class TextureKind { None, Rgb565, Argb4444 };

// a x b / 255, rounded, for 8-bit channels.
inline uint32_t MulChannel(uint32_t a, uint32_t b) {
    const uint32_t p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t rgb, int shift) {
    return (rgb >> shift) & 255;
}

inline uint32_t Modulate(uint32_t a, uint32_t b) {
    return (MulChannel(Channel(a, 16), Channel(b, 16)) << 16) |
           (MulChannel(Channel(a, 8), Channel(b, 8)) << 8) |
           MulChannel(Channel(a, 0), Channel(b, 0));
}

inline uint32_t BlendWeight(uint32_t factor, uint32_t src, uint32_t dest) {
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
inline uint32_t Blend(const PixelState& s, uint32_t src, uint32_t dest) {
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

inline uint32_t ToChannel(float value) {
    const float clamped = std::max(0.0f, std::min(255.0f, value));
    return static_cast<uint32_t>(clamped + 0.5f);
}

inline uint32_t DepthValue(float z, float scale) {
    const float clamped = std::max(0.0f, std::min(1.0f, z));
    return static_cast<uint32_t>(clamped * scale + 0.5f);
}

template <TexelFormat Format, uint32_t Address, bool Lod>
inline uint32_t SampleTexture(const PixelState& s, const Gradients& g, const PixelCursor& c,
                              const ColorTables& t) {
    const TextureView& view = *s.texture;
    const float w = 1.0f / c.oow;
    const float u = c.uow * w;
    const float v = c.vow * w;
    if constexpr (!Lod) {
        return SampleLevel<Format, Address>(view.level[0], s.magLinear, u, v, t);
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
        if (!(lod > 0.0f)) return SampleLevel<Format, Address>(view.level[0], s.magLinear, u, v, t);
        if (!s.mipLinear) return SampleLevel<Format, Address>(view.level[0], s.minLinear, u, v, t);
        const int last = view.levelCount - 1;
        if (lod >= static_cast<float>(last)) {
            return SampleLevel<Format, Address>(view.level[last], s.minLinear, u, v, t);
        }
        const int level = static_cast<int>(lod);
        const uint32_t fraction = static_cast<uint32_t>((lod - static_cast<float>(level)) * 256.0f);
        const uint32_t near = SampleLevel<Format, Address>(view.level[level], s.minLinear, u, v, t);
        const uint32_t far =
            SampleLevel<Format, Address>(view.level[level + 1], s.minLinear, u, v, t);
        return LerpColor(near, far, fraction);
    }
}

template <TextureKind Kind, uint32_t Address, bool Lod>
inline uint32_t PixelColor(const PixelState& s, const Gradients& g, const PixelCursor& c,
                           const ColorTables& t) {
    const uint32_t diffuse = s.constantDiffuse
                                 ? s.diffuse
                                 : (ToChannel(c.r) << 16) | (ToChannel(c.g) << 8) | ToChannel(c.b);
    if constexpr (Kind == TextureKind::None) {
        return diffuse;
    } else {
        constexpr TexelFormat format =
            Kind == TextureKind::Rgb565 ? TexelFormat::Rgb565 : TexelFormat::Argb4444;
        const uint32_t texel = SampleTexture<format, Address, Lod>(s, g, c, t);
        const uint32_t arg1 = s.arg1Texture ? texel : diffuse;
        if (!s.modulate) return arg1;
        return Modulate(arg1, s.arg2Texture ? texel : diffuse);
    }
}

template <TextureKind Kind, uint32_t Address, bool Lod, typename DepthType>
void ShadeSpan(const PixelState& s, const Gradients& g, PixelCursor c, int count) {
    const ColorTables& t = Tables();
    uint16_t* target =
        reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(c.y) * s.targetPitch);
    DepthType* depth =
        reinterpret_cast<DepthType*>(s.depth + static_cast<size_t>(c.y) * s.depthPitch);
    for (int i = 0; i < count; ++i, ++c.x) {
        uint32_t z = DepthValue(c.z, s.depthScale);
        z = z > s.depthBias ? z - s.depthBias : 0;
        if (z <= depth[c.x]) {
            if (s.depthWrite) depth[c.x] = static_cast<DepthType>(z);
            uint32_t color = PixelColor<Kind, Address, Lod>(s, g, c, t);
            if (s.blend) color = Blend(s, color, Expand565(target[c.x], t));
            target[c.x] = Quantize565(color, s.dither ? DitherRow(c.x, c.y) : kNoDither, t);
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

template <TextureKind Kind, uint32_t Address, bool Lod>
SpanFunction ForDepth(bool depth32) {
    return depth32 ? &ShadeSpan<Kind, Address, Lod, uint32_t>
                   : &ShadeSpan<Kind, Address, Lod, uint16_t>;
}

template <TextureKind Kind>
SpanFunction ForTexture(uint32_t address, bool lod, bool depth32) {
    if (address == AddressClamp) {
        return lod ? ForDepth<Kind, AddressClamp, true>(depth32)
                   : ForDepth<Kind, AddressClamp, false>(depth32);
    }
    return lod ? ForDepth<Kind, AddressWrap, true>(depth32)
               : ForDepth<Kind, AddressWrap, false>(depth32);
}

}  // namespace

SpanFunction SelectSpanFunction(const PixelState& state, uint32_t address, bool depth32) {
    const TextureView* view = state.texture;
    if (!view) return ForDepth<TextureKind::None, AddressWrap, false>(depth32);
    // The level of detail matters only when minification samples differently from
    // magnification or picks among several levels.
    const bool lod =
        state.minLinear != state.magLinear || (state.mipLinear && view->levelCount > 1);
    if (view->format == TexelFormat::Rgb565) {
        return ForTexture<TextureKind::Rgb565>(address, lod, depth32);
    }
    return ForTexture<TextureKind::Argb4444>(address, lod, depth32);
}

}  // namespace platform::raster

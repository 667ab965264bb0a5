#include "platform/pixel_pipeline.h"

#include <emmintrin.h>

#include <algorithm>

#include "platform/color_lanes.h"
#include "platform/color_tables.h"
#include "platform/texel_lanes.h"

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

// Where a pixel samples: w and the perspective-correct coordinates, and either the floored
// texel position on level 0 (when no other level is read) or the level of detail.
struct TexelSpot {
    float w, u, v;
    int x, y;
    float lod;
};

// log2 of the texels per pixel, from the exact derivatives of u = (u/w) / (1/w).
LUMAREN_HOT float LevelOfDetail(const TextureView& view, const Gradients& g, float w, float u,
                                float v) {
    const float width = static_cast<float>(view.level[0].width);
    const float height = static_cast<float>(view.level[0].height);
    const float dudx = (g.uow[0] - u * g.oow[0]) * w * width;
    const float dvdx = (g.vow[0] - v * g.oow[0]) * w * height;
    const float dudy = (g.uow[1] - u * g.oow[1]) * w * width;
    const float dvdy = (g.vow[1] - v * g.oow[1]) * w * height;
    const float rho2 = std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
    return 0.5f * FastLog2(rho2);
}

// LevelOfDetail on four lanes, operation for operation.
LUMAREN_HOT __m128 LevelOfDetail4(const TextureView& view, const Gradients& g, __m128 w, __m128 u,
                                  __m128 v) {
    const __m128 width = _mm_set1_ps(static_cast<float>(view.level[0].width));
    const __m128 height = _mm_set1_ps(static_cast<float>(view.level[0].height));
    auto derivative = [&](float uvStep, float oowStep, __m128 coordinate, __m128 size) {
        const __m128 d =
            _mm_sub_ps(_mm_set1_ps(uvStep), _mm_mul_ps(coordinate, _mm_set1_ps(oowStep)));
        return _mm_mul_ps(_mm_mul_ps(d, w), size);
    };
    const __m128 dudx = derivative(g.uow[0], g.oow[0], u, width);
    const __m128 dvdx = derivative(g.vow[0], g.oow[0], v, height);
    const __m128 dudy = derivative(g.uow[1], g.oow[1], u, width);
    const __m128 dvdy = derivative(g.vow[1], g.oow[1], v, height);
    const __m128 alongX = _mm_add_ps(_mm_mul_ps(dudx, dudx), _mm_mul_ps(dvdx, dvdx));
    const __m128 alongY = _mm_add_ps(_mm_mul_ps(dudy, dudy), _mm_mul_ps(dvdy, dvdy));
    // std::max(alongX, alongY) keeps alongX unless alongY is larger, as maxps(alongY, alongX).
    const __m128 rho2 = _mm_max_ps(alongY, alongX);
    const __m128i bits = _mm_sub_epi32(_mm_castps_si128(rho2), _mm_set1_epi32(0x3F800000));
    const __m128 log2 = _mm_mul_ps(_mm_cvtepi32_ps(bits), _mm_set1_ps(1.0f / 8388608.0f));
    return _mm_mul_ps(_mm_set1_ps(0.5f), log2);
}

template <bool Lod>
LUMAREN_HOT TexelSpot SpotOf(const PixelState& s, const Gradients& g, const PixelCursor& c) {
    TexelSpot spot{};
    spot.w = 1.0f / c.oow;
    spot.u = c.uow * spot.w;
    spot.v = c.vow * spot.w;
    if constexpr (!Lod) {
        const TextureLevel& level = s.texture->level[0];
        spot.x = FloorToInt(spot.u * TexelScale(level.width, s.magLinear));
        spot.y = FloorToInt(spot.v * TexelScale(level.height, s.magLinear));
    } else {
        spot.lod = LevelOfDetail(*s.texture, g, spot.w, spot.u, spot.v);
    }
    return spot;
}

template <uint32_t Address, bool Lod>
LUMAREN_HOT uint32_t SampleTexture(const PixelState& s, const TexelSpot& spot) {
    const TextureView& view = *s.texture;
    if constexpr (!Lod) {
        return s.magLinear ? SampleBilinearAt<Address>(view.level[0], spot.x, spot.y)
                           : SamplePointAt<Address>(view.level[0], spot.x, spot.y);
    } else {
        const float u = spot.u, v = spot.v, lod = spot.lod;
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

// True when every texel the span's pixels can read from level 0 is black: the pixels' texel
// positions run monotonically between the span's ends (1/w stays positive along it), and a
// margin of two texels covers the bilinear footprint and the rounding of the stepped values.
template <uint32_t Address>
bool SpanReadsOnlyBlack(const PixelState& s, const Gradients& g, const PixelCursor& c, int count) {
    const TextureLevel& level = s.texture->level[0];
    const float last = static_cast<float>(count - 1);
    const float oow0 = c.oow;
    const float oow1 = c.oow + last * g.oow[0];
    if (!(oow0 > 0.0f) || !(oow1 > 0.0f)) return false;
    const float u0 = c.uow / oow0, v0 = c.vow / oow0;
    const float u1 = (c.uow + last * g.uow[0]) / oow1, v1 = (c.vow + last * g.vow[0]) / oow1;
    const float w = static_cast<float>(level.width), h = static_cast<float>(level.height);
    int x0 = FloorToInt(std::min(u0, u1) * w - 0.5f) - 2;
    int x1 = FloorToInt(std::max(u0, u1) * w - 0.5f) + 3;
    int y0 = FloorToInt(std::min(v0, v1) * h - 0.5f) - 2;
    int y1 = FloorToInt(std::max(v0, v1) * h - 0.5f) + 3;
    if (!(u0 == u0 && u1 == u1 && v0 == v0 && v1 == v1)) return false;
    if (Address == AddressWrap && (x0 < 0 || y0 < 0 || x1 >= level.width || y1 >= level.height)) {
        x0 = y0 = 0;
        x1 = level.width - 1;
        y1 = level.height - 1;
    }
    return LevelZeroBlack(*s.texture, x0, y0, x1, y1);
}

// Four lanes of a value stepped along the row: start, start + step, (start + step) + step, ...
// Adding the step four times to every lane then gives the next four pixels with the very
// roundings of stepping one pixel at a time.
LUMAREN_HOT __m128 Lanes(float start, float step) {
    const float a = start + step;
    const float b = a + step;
    return _mm_setr_ps(start, a, b, b + step);
}

LUMAREN_HOT __m128 StepFour(__m128 lanes, __m128 step) {
    lanes = _mm_add_ps(lanes, step);
    lanes = _mm_add_ps(lanes, step);
    lanes = _mm_add_ps(lanes, step);
    return _mm_add_ps(lanes, step);
}

// DepthValue on four lanes, less the bias (never below 0).
LUMAREN_HOT __m128i DepthValue4(__m128 z, __m128 scale, __m128i bias) {
    const __m128 clamped = _mm_max_ps(_mm_min_ps(z, _mm_set1_ps(1.0f)), _mm_setzero_ps());
    const __m128i value =
        _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, scale), _mm_set1_ps(0.5f)));
    return _mm_and_si128(_mm_sub_epi32(value, bias), _mm_cmpgt_epi32(value, bias));
}

// Depth values hold at most 24 bits, so signed lanes compare them correctly.
LUMAREN_HOT __m128i LoadDepth4(const uint16_t* depth) {
    return LoadPixels4(depth);
}
LUMAREN_HOT __m128i LoadDepth4(const uint32_t* depth) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(depth));
}

// Whether a state's colour operation and blend have a four-lane form below.
template <bool Textured, ColorMode Color, BlendMode Blend>
constexpr bool kQuadShading =
    Textured && Color != ColorMode::General && Blend != BlendMode::General;

// SampleTexture for four pixels at once, when they read the same levels; false (and nothing
// read) when their levels of detail pick different levels or sampling rules.
template <uint32_t Address, bool Lod>
LUMAREN_HOT bool SampleTexture4(const PixelState& s, const Gradients& g, __m128 w, __m128 u,
                                __m128 v, __m128i& texels) {
    const TextureView& view = *s.texture;
    if constexpr (!Lod) {
        texels = SampleLevel4<Address>(view.level[0], s.magLinear, u, v);
        return true;
    } else {
        const __m128 lod = LevelOfDetail4(view, g, w, u, v);
        const int minified = _mm_movemask_ps(_mm_cmpgt_ps(lod, _mm_setzero_ps()));
        if (minified == 0) {
            texels = SampleLevel4<Address>(view.level[0], s.magLinear, u, v);
            return true;
        }
        if (minified != 15) return false;
        if (!s.mipLinear) {
            texels = SampleLevel4<Address>(view.level[0], s.minLinear, u, v);
            return true;
        }
        const int last = view.levelCount - 1;
        const int beyond =
            _mm_movemask_ps(_mm_cmpge_ps(lod, _mm_set1_ps(static_cast<float>(last))));
        if (beyond == 15) {
            texels = SampleLevel4<Address>(view.level[last], s.minLinear, u, v);
            return true;
        }
        if (beyond != 0) return false;
        const __m128i levels = _mm_cvttps_epi32(lod);
        const int level = _mm_cvtsi128_si32(levels);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(levels, _mm_set1_epi32(level))) != 0xFFFF) {
            return false;
        }
        const __m128i fraction = _mm_cvttps_epi32(
            _mm_mul_ps(_mm_sub_ps(lod, _mm_cvtepi32_ps(levels)), _mm_set1_ps(256.0f)));
        const __m128i near = SampleLevel4<Address>(view.level[level], s.minLinear, u, v);
        const __m128i far = SampleLevel4<Address>(view.level[level + 1], s.minLinear, u, v);
        texels = LerpColor4(near, far, fraction);
        return true;
    }
}

// Four 16-bit values into memory where `keep` (32-bit lanes) is clear.
LUMAREN_HOT void StoreMasked4(uint16_t* to, __m128i values, __m128i keep) {
    const __m128i before = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(to));
    const __m128i keep16 = _mm_packs_epi32(keep, keep);
    const __m128i merged =
        _mm_or_si128(_mm_and_si128(keep16, before), _mm_andnot_si128(keep16, PackLow16(values)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(to), merged);
}
LUMAREN_HOT void StoreMasked4(uint32_t* to, __m128i values, __m128i keep) {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i merged =
        _mm_or_si128(_mm_and_si128(keep, before), _mm_andnot_si128(keep, values));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), merged);
}

// The colour operation, blend and writes of four pixels from their texels; `failed` marks the
// lanes that failed the depth test, `quantizeBias` holds each lane's dither.
template <typename DepthType, ColorMode Color, BlendMode Blend>
LUMAREN_HOT void ShadeQuad(const PixelState& s, uint16_t* target, DepthType* depth,
                           __m128i failed, __m128i z, __m128i texels, __m128i quantizeBias) {
    if (s.depthWrite) StoreMasked4(depth, z, failed);
    __m128i color = texels;
    if constexpr (Color == ColorMode::TextureTimesDiffuse) {
        color = Modulate4(color, _mm_set1_epi32(static_cast<int>(s.diffuse)));
    }
    __m128i keep = failed;
    if constexpr (Blend == BlendMode::Add) {
        // Adding black leaves the target as it is, which spares most of the work where a
        // dynamic light does not reach.
        keep = _mm_or_si128(keep, _mm_cmpeq_epi32(color, _mm_setzero_si128()));
        if (_mm_movemask_epi8(keep) == 0xFFFF) return;
        color = AddSaturate4(color, Expand565x4(LoadPixels4(target)));
    } else if constexpr (Blend == BlendMode::TwiceProduct) {
        const __m128i product = Modulate4(color, Expand565x4(LoadPixels4(target)));
        color = AddSaturate4(product, product);
    }
    StoreMasked4(target, Quantize565x4(color, quantizeBias), keep);
}

template <typename DepthType, bool Textured, uint32_t Address, bool Lod, ColorMode Color,
          BlendMode Blend>
LUMAREN_HOT void ShadeRow(const PixelState& s, const Gradients& g, PixelCursor c, int count) {
    const ColorTables& t = Tables();
    uint16_t* target =
        reinterpret_cast<uint16_t*>(s.target + static_cast<size_t>(c.y) * s.targetPitch);
    DepthType* depth =
        reinterpret_cast<DepthType*>(s.depth + static_cast<size_t>(c.y) * s.depthPitch);
    uint8_t dither[4];
    for (int i = 0; i < 4; ++i) dither[i] = s.dither ? DitherRows()[c.y & 3][i] : kNoDither;
    const bool depthWrite = s.depthWrite;
    const uint32_t bias = s.depthBias;
    // The pixel that passed the depth test at x.
    auto shade = [&](int x, uint32_t z, const TexelSpot& spot) __attribute__((always_inline)) {
        if (depthWrite) depth[x] = static_cast<DepthType>(z);
        uint32_t color = PixelColor<Textured, Address, Lod, Color>(s, c, spot);
        // Adding black leaves the target as it is (a target pixel converts back to itself),
        // which spares most of the work where a dynamic light does not reach.
        const bool unchanged = Blend == BlendMode::Add && color == 0;
        if (!unchanged) {
            if constexpr (Blend != BlendMode::None) {
                color = BlendPixel<Blend>(s, color, Expand565(target[x], t));
            }
            target[x] = Quantize565(color, dither[x & 3], t);
        }
    };

    int i = 0;
    // Four pixels at a time: depth, 1/w and the texture coordinates on SSE2 lanes; then the
    // whole quad on lanes where the state has a four-lane form (ShadeQuad), otherwise each
    // passing pixel on its own. A diffuse colour that changes along the row takes the
    // pixel-by-pixel loop below.
    if (s.constantDiffuse && count >= 4) {
        const __m128 stepZ = _mm_set1_ps(g.z[0]), stepOow = _mm_set1_ps(g.oow[0]);
        const __m128 stepUow = _mm_set1_ps(g.uow[0]), stepVow = _mm_set1_ps(g.vow[0]);
        __m128 z = Lanes(c.z, g.z[0]), oow = Lanes(c.oow, g.oow[0]);
        __m128 uow = Lanes(c.uow, g.uow[0]), vow = Lanes(c.vow, g.vow[0]);
        const __m128 scale = _mm_set1_ps(s.depthScale);
        const __m128i biasLanes = _mm_set1_epi32(static_cast<int>(bias));
        __m128 scaleU = _mm_setzero_ps(), scaleV = _mm_setzero_ps();
        if constexpr (Textured && !Lod) {
            const TextureLevel& level = s.texture->level[0];
            scaleU = _mm_set1_ps(TexelScale(level.width, s.magLinear));
            scaleV = _mm_set1_ps(TexelScale(level.height, s.magLinear));
        }
        // Each lane keeps its dither column, as the loop moves four pixels at a time.
        const __m128i quantizeBias = _mm_setr_epi32(
            QuantizeBias(dither[c.x & 3]), QuantizeBias(dither[(c.x + 1) & 3]),
            QuantizeBias(dither[(c.x + 2) & 3]), QuantizeBias(dither[(c.x + 3) & 3]));
        for (; i + 4 <= count; i += 4, c.x += 4) {
            const __m128i zLanes = DepthValue4(z, scale, biasLanes);
            const __m128i failed = _mm_cmpgt_epi32(zLanes, LoadDepth4(depth + c.x));
            const int passed = ~_mm_movemask_ps(_mm_castsi128_ps(failed)) & 15;
            bool quadDone = false;
            __m128 wLanes = _mm_setzero_ps(), uLanes = wLanes, vLanes = wLanes;
            if constexpr (Textured) {
                if (passed) {
                    wLanes = _mm_div_ps(_mm_set1_ps(1.0f), oow);
                    uLanes = _mm_mul_ps(uow, wLanes);
                    vLanes = _mm_mul_ps(vow, wLanes);
                }
            }
            if constexpr (kQuadShading<Textured, Color, Blend>) {
                __m128i texels;
                if (passed &&
                    SampleTexture4<Address, Lod>(s, g, wLanes, uLanes, vLanes, texels)) {
                    ShadeQuad<DepthType, Color, Blend>(s, target + c.x, depth + c.x, failed,
                                                       zLanes, texels, quantizeBias);
                    quadDone = true;
                }
            }
            // Without levels of detail every quad has its four-lane form.
            constexpr bool kQuadAlways = kQuadShading<Textured, Color, Blend> && !Lod;
            if (!kQuadAlways && passed && !quadDone) {
                alignas(16) uint32_t zs[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(zs), zLanes);
                TexelSpot spots[4];
                if constexpr (Textured) {
                    alignas(16) float w[4], u[4], v[4], lod[4] = {};
                    alignas(16) int32_t x[4] = {}, y[4] = {};
                    _mm_store_ps(w, wLanes);
                    _mm_store_ps(u, uLanes);
                    _mm_store_ps(v, vLanes);
                    if constexpr (!Lod) {
                        _mm_store_si128(reinterpret_cast<__m128i*>(x),
                                        FloorToInt4(_mm_mul_ps(uLanes, scaleU)));
                        _mm_store_si128(reinterpret_cast<__m128i*>(y),
                                        FloorToInt4(_mm_mul_ps(vLanes, scaleV)));
                    } else {
                        _mm_store_ps(lod, LevelOfDetail4(*s.texture, g, wLanes, uLanes, vLanes));
                    }
                    for (int k = 0; k < 4; ++k) {
                        spots[k] = {w[k], u[k], v[k], x[k], y[k], lod[k]};
                    }
                }
                for (int k = 0; k < 4; ++k) {
                    if (passed & (1 << k)) shade(c.x + k, zs[k], spots[k]);
                }
            }
            z = StepFour(z, stepZ);
            oow = StepFour(oow, stepOow);
            uow = StepFour(uow, stepUow);
            vow = StepFour(vow, stepVow);
        }
        c.z = _mm_cvtss_f32(z);
        c.oow = _mm_cvtss_f32(oow);
        c.uow = _mm_cvtss_f32(uow);
        c.vow = _mm_cvtss_f32(vow);
    }
    for (; i < count; ++i, ++c.x) {
        uint32_t z = DepthValue(c.z, s.depthScale);
        z = z > bias ? z - bias : 0;
        if (z <= depth[c.x]) {
            TexelSpot spot{};
            if constexpr (Textured) spot = SpotOf<Lod>(s, g, c);
            shade(c.x, z, spot);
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

template <bool Textured, uint32_t Address, bool Lod, ColorMode Color, BlendMode Blend>
void ShadeSpan(const PixelState& s, const Gradients& g, PixelCursor c, int count) {
    // An additive pass that writes no depth changes nothing where it adds black texels only.
    // A short span (a line's pixel, a sliver's row) is cheaper to shade than to prove black;
    // its pixels skip black texels one by one.
    constexpr bool blackAddsNothing =
        Textured && !Lod && Blend == BlendMode::Add &&
        (Color == ColorMode::Texture || Color == ColorMode::TextureTimesDiffuse);
    constexpr int kShortestBlackCheck = 8;
    if constexpr (blackAddsNothing) {
        if (!s.depthWrite && count >= kShortestBlackCheck &&
            SpanReadsOnlyBlack<Address>(s, g, c, count)) {
            return;
        }
    }
    if (s.depth32) {
        ShadeRow<uint32_t, Textured, Address, Lod, Color, Blend>(s, g, c, count);
    } else {
        ShadeRow<uint16_t, Textured, Address, Lod, Color, Blend>(s, g, c, count);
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

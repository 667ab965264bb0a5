#pragma once

// The row loop of the span routines: a call's spans a register at a time, in batches, and the
// one-pixel loop for the spans that take no registers.

#include <cstdint>

#include "raster/color_tables.h"
#include "raster/lane_ops.h"
#include "raster/pixel_pipeline.h"
#include "raster/pixel_routine_sets.h"
#include "raster/span_black.h"
#include "raster/span_blends.h"
#include "raster/span_colors.h"
#include "raster/span_steps.h"
#include "raster/span_targets.h"
#include "raster/span_texels.h"
#include "raster/texel_lanes.h"

namespace platform::raster {

// Internal linkage, as everything of the span routines (see span_shader.h).
namespace {

template <typename Floats, typename DepthType, bool Textured, uint32_t Address, bool Lod,
          ColorMode Color, BlendMode Blend>
LUMAREN_HOT void ShadeRows(const PixelState& s, const Gradients& g, const PixelSpan* spans,
                           int spanCount) {
    using Ints = IntsOf<Floats>;
    constexpr int kLanes = kLaneCount<Floats>;
    const ColorTables& t = Tables();
    const bool depthWrite = s.depthWrite;
    const uint32_t bias = s.depthBias;
    // The pixel `at` of `row`, which passed the depth test.
    auto shade = [&](const SpanRow<DepthType>& row, const PixelCursor& at, uint32_t z,
                     const TexelSpot& spot) __attribute__((always_inline)) {
        const int x = at.x;
        if (depthWrite) row.depth[x] = static_cast<DepthType>(z);
        uint32_t color = PixelColor<Textured, Address, Lod, Color>(s, at, spot);
        // Adding black leaves the target as it is (a target pixel converts back to itself),
        // which spares most of the work where a dynamic light does not reach.
        const bool unchanged = Blend == BlendMode::Add && color == 0;
        if (!unchanged) {
            if constexpr (Blend != BlendMode::None) {
                color = BlendPixel<Blend>(s, color, Expand565(row.target[x], t));
            }
            row.target[x] = Quantize565(color, row.dither[x & 3], t);
        }
    };
    // The pixel-by-pixel loop of a span. It serves the rare spans that take no registers, so it
    // stays a call of its own: inlined, its long one-pixel sampling doubles the build time of
    // the files that instantiate these routines.
    auto shadePixels = [&](const PixelCursor& c, int count) __attribute__((noinline)) {
        const SpanRow<DepthType> row = RowOf<DepthType>(s, c.y);
        for (int i = 0; i < count; ++i) {
            const PixelCursor at = CursorAlongSpan(c, g, i);
            uint32_t z = DepthValue(at.z, s.depthScale);
            z = z > bias ? z - bias : 0;
            if (z <= row.depth[at.x]) {
                TexelSpot spot{};
                if constexpr (Textured) spot = SpotOf<Lod>(s, g, at);
                shade(row, at, z, spot);
            }
        }
    };

    // A register of pixels at a time: depth, 1/w and the texture coordinates on lanes; then
    // the colour and writes on lanes too where the state has a form there (ShadeLanes),
    // otherwise each passing pixel on its own. A span shorter than a register takes the
    // register that ends with it, reaching back over pixels of the row that it skips, unless
    // the row's start is too near; that span, the shortest spans, and a diffuse colour that
    // changes along the row take the pixel-by-pixel loop.
    constexpr int kShortestRegisterSpan = 4;
    const Floats scale = SplatFloat<Floats>(s.depthScale);
    const Ints biasLanes = Splat32<Ints>(static_cast<int>(bias));
    Floats scaleU = SplatFloat<Floats>(0.0f), scaleV = scaleU;
    if constexpr (Textured && !Lod) {
        const TextureLevel& level = s.texture->level[0];
        scaleU = SplatFloat<Floats>(TexelScale(level.width, s.magLinear));
        scaleV = SplatFloat<Floats>(TexelScale(level.height, s.magLinear));
    }
    const auto& quantizeBiases = kSpreadQuantizeBiases.words[s.dither ? 1 : 0];
    // A register of pixels up to their texels: its span and row, where it starts, the lanes
    // that passed the depth test (and were not skipped), the depth values, and w, u, v and the
    // level of detail where a lane passed.
    struct Register {
        const PixelSpan* span;
        SpanRow<DepthType> row;
        int x;
        int passed;
        Ints failed, z;
        Floats w, u, v, lod;
    };
    // Fills `r` with the register of pixels from index i of `span` on; `skip` marks lanes to
    // leave alone. It fills the register in place: a register returned and copied would be
    // read back whole right after its fields were stored one by one, which stalls.
    auto prepare = [&](const PixelSpan& span, const SpanRow<DepthType>& row, int i, Ints skip,
                       Register& r) __attribute__((always_inline)) {
        const PixelCursor& c = span.start;
        r.span = &span;
        r.row = row;
        r.x = c.x + i;
        const Floats indices =
            Add(LaneIndices<Floats>(), SplatFloat<Floats>(static_cast<float>(i)));
        const Floats zs = ValueLanes(c.z, g.z[0], indices);
        const Floats oows = ValueLanes(c.oow, g.oow[0], indices);
        const Floats uows = ValueLanes(c.uow, g.uow[0], indices);
        const Floats vows = ValueLanes(c.vow, g.vow[0], indices);
        r.z = DepthValueLanes(zs, scale, biasLanes);
        r.failed = Or(skip, Greater32(r.z, LoadDepthLanes<Ints>(row.depth + r.x)));
        r.passed = ~SignBits(FloatBits(r.failed)) & ((1 << kLanes) - 1);
        r.w = r.u = r.v = r.lod = SplatFloat<Floats>(0.0f);
        if constexpr (Textured) {
            if (r.passed) {
                r.w = Div(SplatFloat<Floats>(1.0f), oows);
                r.u = Mul(uows, r.w);
                r.v = Mul(vows, r.w);
                if constexpr (Lod) r.lod = LevelOfDetailLanes(*s.texture, g, r.w, r.u, r.v);
            }
        }
    };
    // The texels, colours and writes of a prepared register.
    auto finish = [&](const Register& r) __attribute__((always_inline)) {
        if (!r.passed) return;
        if constexpr (kLaneShading<Textured, Color, Blend>) {
            ShadeLanes<DepthType, Color, Blend>(
                s, r.row.target + r.x, r.row.depth + r.x, r.failed, r.z,
                SampleTextureHalves<Address, Lod>(s, r.lod, r.u, r.v),
                LoadSpreadBiases<Ints>(quantizeBiases[r.span->start.y & 3][r.x & 3]));
        } else {
            const PixelCursor& c = r.span->start;
            int32_t depths[kLanes];
            Store(depths, r.z);
            TexelSpot spots[kLanes];
            if constexpr (Textured) {
                float w[kLanes], u[kLanes], v[kLanes], lod[kLanes];
                int32_t texelX[kLanes] = {}, texelY[kLanes] = {};
                Store(w, r.w);
                Store(u, r.u);
                Store(v, r.v);
                Store(lod, r.lod);
                if constexpr (!Lod) {
                    Store(texelX, FloorToIntLanes(Mul(r.u, scaleU)));
                    Store(texelY, FloorToIntLanes(Mul(r.v, scaleV)));
                }
                for (int k = 0; k < kLanes; ++k) {
                    spots[k] = {w[k], u[k], v[k], texelX[k], texelY[k], lod[k]};
                }
            }
            for (int k = 0; k < kLanes; ++k) {
                if (r.passed & (1 << k)) {
                    shade(r.row, CursorAlongSpan(c, g, r.x - c.x + k),
                          static_cast<uint32_t>(depths[k]), spots[k]);
                }
            }
        }
    };
    // Registers shaded on lanes go in batches: first the depth tests and coordinates of a
    // few, then their texels and writes, so that the long chain from a pixel's coordinates
    // to its colour runs for several registers at once rather than for one after the other.
    // A batch takes registers from one span after another. No two registers of a batch write
    // the same pixel (the spans share none, and the last register of a span skips the pixels
    // it shares with the one before), so the order changes no pixel.
    constexpr int kBatch = kLaneShading<Textured, Color, Blend> ? 4 : 1;
    Register batch[kBatch];
    int pending = 0;
    auto add = [&](const PixelSpan& span, const SpanRow<DepthType>& row, int i, Ints skip)
        __attribute__((always_inline)) {
        prepare(span, row, i, skip, batch[pending++]);
        if (pending < kBatch) return;
        for (const Register& r : batch) finish(r);
        pending = 0;
    };
    for (int n = 0; n < spanCount; ++n) {
        const PixelSpan& span = spans[n];
        const int count = span.count;
        if (!s.constantDiffuse || count < kShortestRegisterSpan || span.start.x + count < kLanes) {
            shadePixels(span.start, count);
            continue;
        }
        const SpanRow<DepthType> row = RowOf<DepthType>(s, span.start.y);
        int i = 0;
        for (; i + kLanes <= count; i += kLanes) add(span, row, i, Splat32<Ints>(0));
        // The last pixels, fewer than a register: the register that ends with the span, which
        // skips the pixels before them.
        if (i < count) {
            const int done = kLanes - (count - i);
            add(span, row, count - kLanes, LanesBelow<Ints>(done));
        }
    }
    for (int k = 0; k < pending; ++k) finish(batch[k]);
}

template <typename Floats, bool Textured, uint32_t Address, bool Lod, ColorMode Color,
          BlendMode Blend>
void ShadeSpans(const PixelState& s, const Gradients& g, const PixelSpan* spans, int count) {
    // An additive pass that writes no depth changes nothing where it adds black texels only.
    // A short span (a line's pixel, a sliver's row) is cheaper to shade than to prove black;
    // its pixels skip black texels one by one. The spans left are shaded together.
    constexpr int kShortestBlackCheck = 8;
    [[maybe_unused]] PixelSpan left[kMaxSpansPerCall];
    if constexpr (kBlackAddsNothing<Textured, Lod, Color, Blend>) {
        if (!s.depthWrite) {
            int kept = 0;
            for (int n = 0; n < count; ++n) {
                const PixelSpan& span = spans[n];
                if (span.count >= kShortestBlackCheck) {
                    const PixelCursor ends[2] = {span.start,
                                                 CursorAlongSpan(span.start, g, span.count - 1)};
                    if (SpanReadsOnlyBlack<Address>(s, ends)) continue;
                }
                left[kept++] = span;
            }
            spans = left;
            count = kept;
        }
    }
    if (s.depth32) {
        ShadeRows<Floats, uint32_t, Textured, Address, Lod, Color, Blend>(s, g, spans, count);
    } else {
        ShadeRows<Floats, uint16_t, Textured, Address, Lod, Color, Blend>(s, g, spans, count);
    }
}

}  // namespace

}  // namespace platform::raster

// The routines that shade a register of pixels at once (four, eight or sixteen) must shade
// exactly what the pixel-by-pixel loop shades, in every pixel state the pipeline specialises,
// for spans that start, end and read anywhere (several rows' spans in one call), and for lines in
// every direction, clipped or not.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pixels/surface.h"
#include "raster/pixel_pipeline.h"
#include "raster/rasterizer.h"
#include "raster/texture_cache.h"

namespace platform::raster {
namespace {

// Not a multiple of any register width: a full row is twelve registers of sixteen and 11 pixels
// over, or 3 pixels over for four and eight, so leftover pixels are exercised.
constexpr int kWidth = 203;
constexpr int kRows = 24;

// Random 565 pixels on every level; the left half of the top level is black, so additive
// spans there can be proven black and skipped.
SurfaceRef RandomTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t seed) {
    SurfaceRef top = Surface::Create(width, height, PixelFormat::Rgb565(), levels);
    std::mt19937 random(seed);
    // Walks the chain until there is no smaller level. The black half applies to the top level
    // only, as width is the size of that level.
    for (SurfaceRef level = top; level; level = level->NextMipLevel()) {
        for (uint32_t y = 0; y < level->height(); ++y) {
            auto* row = reinterpret_cast<uint16_t*>(level->bits() + y * level->pitch());
            for (uint32_t x = 0; x < level->width(); ++x) {
                const bool black = level == top && x < width / 2;
                // Outside the black half, one texel in five on average is black too, so black
                // pixels also turn up scattered among coloured ones.
                row[x] = black || random() % 5 == 0 ? 0 : static_cast<uint16_t>(random());
            }
        }
    }
    return top;
}

// The filter choices of one texture set-up; mipmapped decides whether the state gets the whole
// chain or a view cut down to its top level.
struct Sampling {
    const char* name;
    bool textured, mipmapped, magLinear, minLinear, mipLinear;
};
struct ColorOp {
    const char* name;
    bool arg1Texture, arg2Texture, modulate;
};
struct Blend {
    const char* name;
    bool blend;
    uint32_t src, dest;
};

// The last entry is linear when magnified but point sampled when minified, so pixels of one span
// can need different filters. The first has no texture, yet it is still combined with the
// operations that ask for one.
const Sampling kSamplings[] = {
    {"diffuse", false, false, false, false, false},     {"point", true, false, false, false, false},
    {"bilinear", true, false, true, true, false},       {"trilinear", true, true, true, true, true},
    {"point-min-mips", true, true, true, false, false},
};
// The last operation reads no texture, so it must give the same result whether or not the state
// carries one.
const ColorOp kColorOps[] = {
    {"texture", true, false, false},
    {"texture x diffuse", true, false, true},
    {"diffuse x diffuse", false, false, true},
};
// Source times destination plus destination times source makes the "twice product" entry: two
// values of one half give one half again.
const Blend kBlends[] = {
    {"none", false, BlendOne, BlendZero},
    {"add", true, BlendOne, BlendOne},
    {"twice product", true, BlendDestColor, BlendSrcColor},
    {"general", true, BlendSrcColor, BlendOne},
};

// One random span: where it starts and its values, with 1/w kept positive and texel steps
// from strong magnification to strong minification.
struct Span {
    Gradients g;
    PixelCursor c;
    int count;
};

// Builds a span that stays inside the target row. The braces zero whatever is not set here,
// including the colours, which FlatDiffuse fills in afterwards.
Span RandomSpan(std::mt19937& random) {
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    Span span{};
    span.c.y = static_cast<int>(random() % kRows);
    span.c.x = static_cast<int>(random() % kWidth);
    // The count runs from 1 to the pixels left in the row: x = 200 allows 1 to 3, and x = 202
    // leaves only 1. An empty span never occurs.
    span.count = 1 + static_cast<int>(random() % (kWidth - span.c.x));
    // Reaches a little below 0 and above 1, so depths outside the normal range are covered as
    // well.
    span.c.z = uniform(-0.1f, 1.1f);
    span.g.z[0] = uniform(-0.004f, 0.004f);
    span.c.oow = uniform(0.3f, 2.0f);
    // At most 202 steps of 0.001 are taken from a start of at least 0.3, so 1/w stays above 0.09.
    // This holds for spans that borrow another span's gradients too.
    span.g.oow[0] = uniform(-0.001f, 0.001f);
    span.g.oow[1] = uniform(-0.001f, 0.001f);
    // The exponent runs from -5 to 4, so at 1/w of 1 the largest step is between 1/32 and 16
    // texels of a 64-texel texture. The factors below then scale it and choose the direction.
    const float texelStep = std::pow(2.0f, uniform(-5.0f, 4.0f)) / 64.0f;
    // The cursor holds u and v multiplied by 1/w; dividing by c.oow gives back coordinates from -2
    // to 3, several repeats either side of the texture.
    span.c.uow = uniform(-2.0f, 3.0f) * span.c.oow;
    span.c.vow = uniform(-2.0f, 3.0f) * span.c.oow;
    span.g.uow[0] = uniform(-1.0f, 1.0f) * texelStep;
    span.g.vow[0] = uniform(-1.0f, 1.0f) * texelStep;
    span.g.uow[1] = uniform(-1.0f, 1.0f) * texelStep;
    span.g.vow[1] = uniform(-1.0f, 1.0f) * texelStep;
    return span;
}

// One random line: ends on and off the target, in every direction, with a clip rectangle inside
// the target and some of its rows.
struct Line {
    ScreenVertex a, b;
    PixelRect clip;
    RowRange rows;
};

// The span's values serve as the base for both ends, so the line samples the texture near the span
// and at a comparable scale.
Line RandomLine(std::mt19937& random, const Span& values) {
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    Line line{};
    for (ScreenVertex* end : {&line.a, &line.b}) {
        end->x = uniform(-20.0f, kWidth + 20.0f);
        end->y = uniform(-5.0f, kRows + 5.0f);
        end->z = uniform(-0.1f, 1.1f);
        // A factor between 0.5 and 1.5 keeps 1/w positive at both ends while letting perspective
        // change along the line.
        end->oow = values.c.oow * uniform(0.5f, 1.5f);
        end->uow = values.c.uow + uniform(-100.0f, 100.0f) * values.g.uow[0];
        end->vow = values.c.vow + uniform(-100.0f, 100.0f) * values.g.vow[0];
    }
    // The two cases are drawn independently, so about one line in sixteen is both level and
    // upright and shrinks to a single point.
    if (random() % 4 == 0) line.b.y = line.a.y;  // level
    if (random() % 4 == 0) line.b.x = line.a.x;  // upright
    // The edges are inclusive at the start and exclusive at the end: left 0 to 7, top 0 to 3,
    // right 196 to 203, bottom 21 to 24, so the rectangle never leaves the target.
    line.clip = {static_cast<int>(random() % 8), static_cast<int>(random() % 4),
                 kWidth - static_cast<int>(random() % 8), kRows - static_cast<int>(random() % 4)};
    line.rows.first = static_cast<int>(random() % kRows);
    // The end can lie below the target, at most 23 + 1 + 23 = 47, so there it is the clip
    // rectangle that keeps the line inside the buffers.
    line.rows.end = line.rows.first + 1 + static_cast<int>(random() % kRows);
    return line;
}

struct Buffers {
    std::vector<uint8_t> target, depth;
};

// Rows are packed without padding, so the pitches set by the tests must equal kWidth times the
// bytes per pixel.
Buffers RandomBuffers(bool depth32, std::mt19937& random) {
    Buffers buffers;
    buffers.target.resize(kWidth * kRows * 2);
    buffers.depth.resize(kWidth * kRows * (depth32 ? 4 : 2));
    for (uint8_t& byte : buffers.target) byte = static_cast<uint8_t>(random());
    // Depth values hold at most 24 bits.
    for (size_t i = 0; i < buffers.depth.size(); i += depth32 ? 4 : 2) {
        const uint32_t value = random() & (depth32 ? 0xFFFFFF : 0xFFFF);
        // Copies the low bytes of the value, which come first on this little-endian processor;
        // memcpy also avoids treating the byte buffer as an array of wider integers.
        std::memcpy(&buffers.depth[i], &value, depth32 ? 4 : 2);
    }
    return buffers;
}

// The one-pixel path (SelectOnePixelPath) takes the diffuse colour per pixel from the values;
// kept flat, it must give what the registers give with the same colour as a constant.
template <typename Values>
void FlatDiffuse(uint32_t diffuse, Values& values) {
    // Splits a colour with red in bits 16 to 23 into floats from 0 to 255: 0x804020 becomes 128,
    // 64 and 32. The template serves both the cursor and the line's vertices.
    values.r = static_cast<float>((diffuse >> 16) & 255);
    values.g = static_cast<float>((diffuse >> 8) & 255);
    values.b = static_cast<float>(diffuse & 255);
}
void FlatDiffuse(uint32_t diffuse, PixelCursor& c, Gradients& g) {
    FlatDiffuse(diffuse, c);
    // With no change along the row, the colour set at the cursor holds for the whole span.
    g.r[0] = g.g[0] = g.b[0] = 0.0f;
}

// For each pixel state, the same spans and lines go through every routine on its own copy of the
// same random buffers, and the final bytes are compared. A difference from the one-pixel run is a
// failure, however small.
TEST(SpanWidths, RegistersShadeAsOnePixelAtATime) {
    // Wider routines are run only if the processor has the registers for them.
    const LaneWidth widest = ProcessorLaneWidth();
    TextureCache cache;
    // Both chains go down to one texel: 64 by 32 needs 7 levels, and 48 by 20 needs 6. The second
    // size is not a power of two, so the wrap masks cannot serve it.
    const SurfaceRef powerOfTwo = RandomTexture(64, 32, 7, 1);
    const SurfaceRef oddSize = RandomTexture(48, 20, 6, 2);
    std::mt19937 random(5);
    for (const SurfaceRef& surface : {powerOfTwo, oddSize}) {
        const TextureView& mipmapped = cache.View(surface);
        // The same texture without its smaller levels.
        TextureView topLevel = mipmapped;
        topLevel.levelCount = 1;
        for (const Sampling& sampling : kSamplings) {
            for (const ColorOp& op : kColorOps) {
                for (const Blend& blend : kBlends) {
                    for (uint32_t address : {AddressWrap, AddressClamp}) {
                        // Bit 0 selects 32-bit depth, bit 1 depth writes, and bit 2 dithering
                        // together with a depth bias of 3. Flags 5 therefore means 32-bit depth
                        // without writes, dithered and biased.
                        for (int flags = 0; flags < 8; ++flags) {
                            PixelState s{};
                            s.depth32 = flags & 1;
                            s.depthWrite = flags & 2;
                            s.dither = flags & 4;
                            s.constantDiffuse = true;
                            // The largest 24-bit or 16-bit number, so z = 1 maps to the end of the
                            // depth range.
                            s.depthScale = s.depth32 ? 16777215.0f : 65535.0f;
                            s.depthBias = flags & 4 ? 3 : 0;
                            s.blend = blend.blend;
                            s.srcBlend = blend.src;
                            s.destBlend = blend.dest;
                            s.texture = !sampling.textured   ? nullptr
                                        : sampling.mipmapped ? &mipmapped
                                                             : &topLevel;
                            s.arg1Texture = op.arg1Texture;
                            s.arg2Texture = op.arg2Texture;
                            s.modulate = op.modulate;
                            s.magLinear = sampling.magLinear;
                            s.minLinear = sampling.minLinear;
                            s.mipLinear = sampling.mipLinear;
                            s.diffuse = random() & 0xFFFFFF;
                            // Called once s is complete, because the path carries a state of its
                            // own made from it. It must outlive the runs, which keep a pointer to
                            // that state.
                            const OnePixelPath onePixel = SelectOnePixelPath(s, address);
                            struct Run {
                                const char* name;
                                PixelRoutines shade;
                                const PixelState* state;
                                Buffers buffers;
                            };
                            // Only the first run gets random contents here; the others stay empty
                            // until the copy below gives them the same bytes.
                            std::vector<Run> runs = {
                                {"one pixel", onePixel.routines, &onePixel.state,
                                 RandomBuffers(s.depth32, random)},
                                {"four", SelectPixelRoutines(s, address, LaneWidth::Four), &s, {}}};
                            if (widest != LaneWidth::Four) {
                                runs.push_back({"eight",
                                                SelectPixelRoutines(s, address, LaneWidth::Eight),
                                                &s,
                                                {}});
                            }
                            if (widest == LaneWidth::Sixteen) {
                                runs.push_back({"sixteen",
                                                SelectPixelRoutines(s, address, LaneWidth::Sixteen),
                                                &s,
                                                {}});
                            }
                            for (Run& run : runs) run.buffers = runs[0].buffers;
                            // The buffers are not reset between rounds, so later spans blend with
                            // and depth test against what earlier ones left.
                            for (int i = 0; i < 6; ++i) {
                                Span span = RandomSpan(random);
                                FlatDiffuse(s.diffuse, span.c, span.g);
                                // Up to four spans on different rows in one call, sharing the
                                // gradients of the first.
                                std::vector<PixelSpan> spans = {{span.c, span.count}};
                                const int more = static_cast<int>(random() % 4);
                                for (int k = 0; k < more; ++k) {
                                    Span other = RandomSpan(random);
                                    FlatDiffuse(s.diffuse, other.c);
                                    bool rowTaken = false;
                                    // A span whose row is taken is dropped, so no pixel is shaded
                                    // twice in one call and the order of the spans cannot affect
                                    // the result.
                                    for (const PixelSpan& taken : spans) {
                                        rowTaken |= taken.start.y == other.c.y;
                                    }
                                    if (!rowTaken) spans.push_back({other.c, other.count});
                                }
                                Line line = RandomLine(random, span);
                                FlatDiffuse(s.diffuse, line.a);
                                FlatDiffuse(s.diffuse, line.b);
                                for (Run& run : runs) {
                                    // Works on a copy, so that each run can point the shared state
                                    // at its own buffers. The pitches are in bytes: 406 for the
                                    // target, and 812 for 32-bit depth.
                                    PixelState state = *run.state;
                                    state.target = run.buffers.target.data();
                                    state.targetPitch = kWidth * 2;
                                    state.depth = run.buffers.depth.data();
                                    state.depthPitch = kWidth * (s.depth32 ? 4 : 2);
                                    run.shade.span(state, span.g, spans.data(),
                                                   static_cast<int>(spans.size()));
                                    // Drawn after the spans and over their pixels, in the same
                                    // order for each run.
                                    DrawLine(state, run.shade, span.g, line.a, line.b, line.clip,
                                             line.rows);
                                }
                            }
                            for (const Run& run : runs) {
                                std::ostringstream what;
                                what << run.name << " against one pixel, " << surface->width()
                                     << "x" << surface->height() << " " << sampling.name << ", "
                                     << op.name << ", blend " << blend.name << ", address "
                                     << address << ", flags " << flags;
                                // Comparing inside ASSERT_TRUE keeps a failure message to the
                                // description of the case instead of a dump of 9744 bytes.
                                ASSERT_TRUE(run.buffers.target == runs[0].buffers.target)
                                    << what.str();
                                // Depth is compared with writes turned off as well, so a stray
                                // write is also caught.
                                ASSERT_TRUE(run.buffers.depth == runs[0].buffers.depth)
                                    << what.str();
                            }
                        }
                    }
                }
            }
        }
    }
}

// Rows whose 1/w falls twentyfold along them sweep the level of detail over several levels, from
// magnified on the first rows to beyond the last level on the last, so that many registers hold
// pixels of different levels.
TEST(SpanWidths, RegistersAcrossLevelBoundariesShadeAsOnePixelAtATime) {
    const LaneWidth widest = ProcessorLaneWidth();
    std::vector<LaneWidth> widths = {LaneWidth::Four};
    if (widest != LaneWidth::Four) widths.push_back(LaneWidth::Eight);
    if (widest == LaneWidth::Sixteen) widths.push_back(LaneWidth::Sixteen);
    TextureCache cache;
    std::mt19937 random(9);
    for (const SurfaceRef& surface : {RandomTexture(64, 32, 7, 3), RandomTexture(48, 20, 6, 4)}) {
        for (uint32_t address : {AddressWrap, AddressClamp}) {
            struct Row {
                PixelSpan span;
                Gradients g;
            };
            std::vector<Row> rows;
            for (int y = 0; y < kRows; ++y) {
                Row row{};
                PixelCursor& c = row.span.start;
                c.x = static_cast<int>(random() % 8);
                c.y = y;
                c.z = 0.5f;
                c.oow = std::uniform_real_distribution<float>(0.5f, 2.0f)(random);
                c.uow = std::uniform_real_distribution<float>(-2.0f, 3.0f)(random) * c.oow;
                c.vow = std::uniform_real_distribution<float>(-2.0f, 3.0f)(random) * c.oow;
                FlatDiffuse(0xFFFFFF, c);
                // Each row runs from a start between 0 and 7 to the right edge, so level changes
                // fall at varying places within a register.
                row.span.count = kWidth - c.x;
                // Doubles every three rows: 1/16 of a texel per pixel on row 0, one texel on row
                // 12 and about 12.7 on row 23, for a 64-texel width at 1/w of 1.
                const float texelStep = std::pow(2.0f, static_cast<float>(y) / 3.0f - 4.0f) / 64.0f;
                // Taking off 95 percent over the whole count leaves a twentieth at the end, so 1/w
                // falls far but never reaches zero.
                row.g.oow[0] = -0.95f * c.oow / static_cast<float>(row.span.count);
                row.g.oow[1] = 0.001f;
                row.g.uow[0] = texelStep;
                row.g.vow[0] = 0.3f * texelStep;
                row.g.uow[1] = -0.2f * texelStep;
                row.g.vow[1] = texelStep;
                rows.push_back(row);
            }
            PixelState s{};
            s.constantDiffuse = true;
            s.diffuse = 0xFFFFFF;
            s.depthScale = 65535.0f;
            s.texture = &cache.View(surface);
            s.arg1Texture = true;
            s.magLinear = s.minLinear = s.mipLinear = true;
            s.targetPitch = kWidth * 2;
            s.depthPitch = kWidth * 2;
            // Takes the state by value, so the pointers to its local buffers never reach the
            // caller's state. Depth starts at 65535, while z = 0.5 gives about 32767.
            auto shade = [&](PixelState state, const PixelRoutines& routines) {
                std::vector<uint8_t> target(kWidth * kRows * 2, 0);
                std::vector<uint8_t> depth(kWidth * kRows * 2, 0xFF);
                state.target = target.data();
                state.depth = depth.data();
                // One span per call, because each row has gradients of its own.
                for (const Row& row : rows) routines.span(state, row.g, &row.span, 1);
                return target;
            };
            const OnePixelPath onePixel = SelectOnePixelPath(s, address);
            const std::vector<uint8_t> expected = shade(onePixel.state, onePixel.routines);
            for (LaneWidth width : widths) {
                EXPECT_TRUE(shade(s, SelectPixelRoutines(s, address, width)) == expected)
                    << surface->width() << "x" << surface->height() << ", address " << address
                    << ", width " << static_cast<int>(width);
            }
        }
    }
}

}  // namespace
}  // namespace platform::raster

#pragma once

#include <algorithm>
#include <cstdint>

#include "raster/texture_sampler.h"

namespace platform::raster {

// What the pixels of one primitive share: where they go, the depth rules, the texture stage
// and the blend. Filled by the device per draw call (the diffuse fields per primitive).
struct PixelState {
    uint8_t* target;  // RGB 565 rows
    uint32_t targetPitch;
    uint8_t* depth;  // 16-bit or 32-bit depth values
    uint32_t depthPitch;
    bool depth32;
    float depthScale;    // depth value of z = 1
    uint32_t depthBias;  // in depth units, subtracted before the test
    bool depthWrite;
    bool dither;
    bool blend;
    uint32_t srcBlend;           // BlendFactor
    uint32_t destBlend;          // BlendFactor
    const TextureView* texture;  // null: the pixel takes the diffuse colour
    bool arg1Texture;
    bool arg2Texture;
    bool modulate;
    bool magLinear;
    bool minLinear;
    bool mipLinear;
    bool constantDiffuse;
    uint32_t diffuse;  // 0x00RRGGBB, when constant
};

// The depth value of z, clamped to [0, 1], before the bias; it never falls as z rises.
LUMAREN_HOT uint32_t DepthValue(float z, float scale) {
    const float clamped = std::max(0.0f, std::min(1.0f, z));
    return static_cast<uint32_t>(clamped * scale + 0.5f);
}

// Screen-space derivatives of the interpolated values; [0] along x, [1] along y.
struct Gradients {
    float z[2];
    float oow[2];
    float uow[2];
    float vow[2];
    float r[2];
    float g[2];
    float b[2];
};

// The interpolated values at one pixel: depth, 1/w, u/w, v/w and the screen-linear diffuse.
struct PixelCursor {
    int x;
    int y;
    float z;
    float oow;
    float uow;
    float vow;
    float r;
    float g;
    float b;
};

// `count` pixels of row start.y from start.x on, whose values step by the x gradients.
struct PixelSpan {
    PixelCursor start;
    int count;
};

// The most spans one call shades.
constexpr int kMaxSpansPerCall = 16;

// Shades `count` spans (at most kMaxSpansPerCall) that share no pixel, in any order.
using SpanFunction = void (*)(const PixelState&, const Gradients&, const PixelSpan* spans,
                              int count);

// A vertex after the division by w and the viewport mapping: pixel position (pixel centres at
// whole numbers), depth, and the values interpolated linearly across the screen.
struct ScreenVertex {
    float x, y, z;
    float oow, uow, vow;
    float r, g, b;
};

// The pixels that may be written: left <= x < right, top <= y < bottom.
struct PixelRect {
    int left, top, right, bottom;
};

// The pixels of a line from a to b: one per step i, first <= i <= last, along its longer axis
// (x when alongX). Step i lies at t = (i - from) / length of the way from a to b, clamped to
// [0, 1], where from is a's coordinate on that axis and length the ends' difference on it (t is
// 0 when that is 0); its other coordinate is rounded to the nearest pixel, and its values are
// a's plus t times the ends' difference. Pixels outside `bounds` are left alone. The steps give
// different pixels, so they may be shaded in any order.
struct LineSteps {
    ScreenVertex a, b;
    bool alongX;
    int first, last;
    PixelRect bounds;
};

// Shades the pixels of a line's steps, all in the state's constant diffuse colour.
using LineFunction = void (*)(const PixelState&, const Gradients&, const LineSteps&);

// True when shading the pixels of a rectangle would change nothing, given the values at its
// four corners (top left, top right, bottom left, bottom right): an additive state that writes
// no depth adds black wherever its texels are all black.
using AreaCheck = bool (*)(const PixelState&, const PixelCursor (&corners)[4]);

// The routines of one pixel state: spans of triangles, and lines in the states that shade on
// registers (null in the others, whose lines are shaded a one-pixel span at a time); and the
// area check in the states where adding black can leave pixels alone (null in the others).
struct PixelRoutines {
    SpanFunction span;
    LineFunction line;
    AreaCheck changesNothing;
};

// How many pixels the span routines shade at once: four on SSE2 registers, eight on AVX2,
// sixteen on AVX-512. All give the same pixels.
enum class LaneWidth { Four, Eight, Sixteen };

// The widest width this processor runs.
LaneWidth ProcessorLaneWidth();
// `processor` capped by the name of an instruction set ("sse2", "avx2", "avx512"), so that
// every path can be measured on one machine; no name keeps it. An unknown name keeps it too
// and clears `known`.
LaneWidth CappedLaneWidth(LaneWidth processor, const char* cap, bool& known);
// The width the renderer draws at: the processor's, capped by the environment variable
// LUMAREN_SIMD when it is set (an unknown value is reported once on standard error).
LaneWidth WidestLaneWidth();

// The routines specialised for the state's addressing, level selection, colour operation and
// blend, at the widest width; the rarer states are decided per pixel.
PixelRoutines SelectPixelRoutines(const PixelState& state, uint32_t address);
// The same at a given width, which the processor must run.
PixelRoutines SelectPixelRoutines(const PixelState& state, uint32_t address, LaneWidth width);

// The plain path that every register routine must match byte for byte: the state with its
// diffuse colour taken per pixel from the interpolated values, which sends each span and line
// through the one-pixel loop (as the device does when the colour changes along a primitive),
// and its four-lane routines. Compared with the registers, the pixels' values carry the
// state's colour unchanged along the span.
struct OnePixelPath {
    PixelState state;
    PixelRoutines routines;
};
OnePixelPath SelectOnePixelPath(const PixelState& state, uint32_t address);

}  // namespace platform::raster

#pragma once

#include <cstdint>

#include "platform/texture_sampler.h"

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

// Shades `count` pixels of row cursor.y from cursor.x on, stepping by the x gradients.
using SpanFunction = void (*)(const PixelState&, const Gradients&, PixelCursor, int count);

// How many pixels the span routines shade at once: four on SSE2 registers, eight on AVX2,
// sixteen on AVX-512. All give the same pixels.
enum class LaneWidth { Four, Eight, Sixteen };

// The widest width this processor runs.
LaneWidth WidestLaneWidth();

// The span routine specialised for the state's addressing, level selection, colour operation
// and blend, at the widest width; the rarer states are decided per pixel.
SpanFunction SelectSpanFunction(const PixelState& state, uint32_t address);
// The same at a given width, which the processor must run.
SpanFunction SelectSpanFunction(const PixelState& state, uint32_t address, LaneWidth width);

}  // namespace platform::raster

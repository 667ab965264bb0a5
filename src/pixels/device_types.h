#pragma once

#include <cstdint>

// The vocabulary of the software device: the states and draw calls the program uses, with
// values of our own.

namespace platform {

enum class TransformType { World, View, Projection };

enum class PrimitiveType { LineList, LineStrip, TriangleList };

// Vertex layout bits. A vertex holds, in this order, a position of three floats, a diffuse
// colour (0xAARRGGBB) when kFvfDiffuse is set and one (u, v) pair when kFvfTex1 is set.
constexpr uint32_t kFvfXyz = 0x002;
constexpr uint32_t kFvfDiffuse = 0x040;
constexpr uint32_t kFvfTex1 = 0x100;

enum class RenderState {
    Lighting,          // only FALSE: the device never lights vertices
    DitherEnable,      // ordered dithering when writing the 16-bit target
    FillMode,          // FillSolid or FillWireframe
    ZBias,             // 0 to 16; larger values move a pass towards the viewer
    ZWriteEnable,      // depth writes
    AlphaBlendEnable,  // combine with the target by SrcBlend and DestBlend
    SrcBlend,          // a BlendFactor
    DestBlend,         // a BlendFactor
};

enum BlendFactor : uint32_t { BlendZero, BlendOne, BlendSrcColor, BlendDestColor };
enum FillMode : uint32_t { FillSolid, FillWireframe };

enum class TextureStageState {
    ColorOp,
    ColorArg1,
    ColorArg2,
    Address,
    MagFilter,
    MinFilter,
    MipFilter
};

enum TextureOp : uint32_t { OpSelectArg1, OpModulate };
enum TextureArg : uint32_t { ArgDiffuse, ArgTexture };
enum TextureAddress : uint32_t { AddressWrap, AddressClamp };
// MagFilter and MinFilter take FilterPoint or FilterLinear; MipFilter FilterNone or FilterLinear.
enum TextureFilter : uint32_t { FilterNone, FilterPoint, FilterLinear };

constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearZBuffer = 2;

// The rectangle of the render target drawn into, and the depth range it maps to.
struct Viewport {
    uint32_t x;
    uint32_t y;
    uint32_t width;
    uint32_t height;
    float minZ;
    float maxZ;
};

// One vertex component taken from its own array; a stride of 0 repeats the first value.
struct StridedSource {
    const void* data;
    uint32_t stride;
};

struct StridedVertexData {
    StridedSource position;
    StridedSource diffuse;
    StridedSource texCoord0;
};

}  // namespace platform

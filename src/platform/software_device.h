#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "pixels/device_types.h"
#include "pixels/surface.h"
#include "platform/matrix.h"
#include "platform/pending_triangles.h"
#include "platform/primitive_setup.h"
#include "raster/band_workers.h"
#include "raster/clipping.h"
#include "raster/pixel_pipeline.h"
#include "raster/primitive_queue.h"
#include "raster/rasterizer.h"
#include "raster/texture_cache.h"

namespace platform {

// An immediate-mode 3D device drawing into a 16-bit RGB 565 surface with a depth buffer.
// One texture stage. Fixed rules: triangles whose vertices run counter-clockwise on screen
// are culled, the depth test passes when the new depth is less than or equal to the stored
// one, vertices without a diffuse colour are white, and a primitive drawn without a texture
// shows its diffuse colour. The other defaults: depth writes on, blending off (ONE, ZERO),
// solid fill, no dithering, wrap addressing, point filtering without mip levels, colour =
// texture modulated by diffuse, identity transforms, the viewport covering the target.
// Draw calls transform their vertices at once; their primitives are set up, on the draw threads,
// when the next line or clear comes or at the latest by Flush, which EndScene and a Clear outside
// a scene call and which writes the pixels in chunks of rows that the draw threads take one
// after another.
class SoftwareDevice {
public:
    // Depth buffers are 16-bit, or 32-bit surfaces holding 24 bits of depth.
    static PixelFormat DepthFormat(uint32_t depthBits);
    static bool SupportsDepthBits(uint32_t depthBits);

    // Null when the target is not RGB 565, the depth surface not of a supported depth, or
    // their sizes differ.
    static std::unique_ptr<SoftwareDevice> Create(SurfaceRef target, SurfaceRef depth);

    const SurfaceRef& renderTarget() const { return target_; }
    const SurfaceRef& depthBuffer() const { return depth_; }

    bool SetViewport(const Viewport& viewport);
    Viewport GetViewport() const { return viewport_; }
    bool SetTransform(TransformType type, const Matrix4& matrix);
    bool GetTransform(TransformType type, Matrix4& matrix) const;
    bool SetRenderState(RenderState state, uint32_t value);
    bool GetRenderState(RenderState state, uint32_t& value) const;
    // Stage 0 only; a null surface unbinds the texture. 16-bit texture formats only.
    bool SetTexture(uint32_t stage, SurfaceRef texture);
    bool SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value);

    // Fills the viewport of the target with the colour (0xAARRGGBB) and/or the depth buffer
    // with z (0 to 1), as `flags` (kClearTarget, kClearZBuffer) say. Outside a scene it does
    // so at once; in a scene it waits with the drawing, after what was drawn before it.
    bool Clear(uint32_t flags, uint32_t color, float z);

    // Drawing is accepted only between BeginScene and EndScene.
    bool BeginScene();
    bool EndScene();

    // Writes the pixels of every primitive drawn and every clear asked for so far into the
    // target and depth buffer.
    void Flush();
    // Threads sharing the pixels of a flush (the caller included); the picture is the same
    // for any number.
    void SetDrawThreads(int threads);
    int drawThreads() const { return drawThreads_; }

    bool DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices,
                       uint32_t vertexCount);
    // Indices refer to the first vertexCount vertices; primitives with an index outside are
    // skipped.
    bool DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices,
                              uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount);
    bool DrawIndexedPrimitiveStrided(PrimitiveType type, uint32_t fvf,
                                     const StridedVertexData& data, uint32_t vertexCount,
                                     const uint16_t* indices, uint32_t indexCount);

    SoftwareDevice(SurfaceRef target, SurfaceRef depth);

private:
    bool Draw(PrimitiveType type, uint32_t fvf, const StridedVertexData& data, uint32_t vertexCount,
              const uint16_t* indices, uint32_t indexCount);
    // Writes the vertices in clip space to `out`; returns the frustum planes every vertex lies
    // outside of.
    uint32_t TransformVertices(uint32_t fvf, const StridedVertexData& data, uint32_t vertexCount,
                               SetUpVertex* out) const;
    void PreparePixelState();
    // Runs job(chunk) for every chunk from 0 to chunks - 1, shared among the drawing threads.
    void ForEachChunk(int chunks, const std::function<void(int chunk)>& job);
    // Sets up the triangles of the draw calls so far, before anything else reaches the queue.
    void SetUpPendingTriangles();
    // What the set-up of a primitive drawn now reads of the device.
    SetUpState CurrentSetUpState() const;
    // The pixels of the viewport, which drawing and clearing stay inside.
    raster::PixelRect ViewportRect() const;

    SurfaceRef target_;
    SurfaceRef depth_;
    bool depth32_;
    bool inScene_ = false;
    Viewport viewport_;
    Matrix4 world_;
    Matrix4 view_;
    Matrix4 projection_;

    bool dither_ = false;
    uint32_t fillMode_ = FillSolid;
    uint32_t zBias_ = 0;
    bool zWrite_ = true;
    bool blend_ = false;
    uint32_t srcBlend_ = BlendOne;
    uint32_t destBlend_ = BlendZero;

    SurfaceRef texture_;
    uint32_t colorOp_ = OpModulate;
    uint32_t colorArg1_ = ArgTexture;
    uint32_t colorArg2_ = ArgDiffuse;
    uint32_t address_ = AddressWrap;
    uint32_t magFilter_ = FilterPoint;
    uint32_t minFilter_ = FilterPoint;
    uint32_t mipFilter_ = FilterNone;

    // Per draw call; kept between calls so drawing allocates only when a mesh is larger than
    // every one before.
    std::vector<SetUpVertex> transformed_;
    raster::TextureCache textures_;
    raster::PixelState pixels_;
    raster::PrimitiveQueue queue_;
    PendingTriangles pending_;
    int drawThreads_;
    std::unique_ptr<BandWorkers> workers_;
};

}  // namespace platform

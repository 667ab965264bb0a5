/*
 * Renders triangles and lines in software into a 16-bit colour surface with a depth buffer of the
 * same size. The setters check and store state. A draw call brings its vertices into clip space,
 * captures the current state and leaves primitives in `queue_`, or in `pending_` when several
 * threads can share the triangle set-up. `Flush` turns pending triangles into queue entries and
 * then draws the queue in chunks of rows. Drawing is accepted only between `BeginScene` and
 * `EndScene`, and `EndScene` flushes, so the target is complete only after it.
 */
#include "platform/software_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/chunk_claims.h"
#include "raster/color_tables.h"

namespace platform {

namespace {

// The largest bias a caller may set. With the 24-bit depth scale it grows to 16 * 256 = 4096 units
// in `PreparePixelState`.
constexpr uint32_t kMaxZBias = 16;
// The largest values that 16 and 24 bits hold, 2^16 - 1 and 2^24 - 1.
constexpr float kDepth16Scale = 65535.0f;
constexpr float kDepth24Scale = 16777215.0f;

bool IsTextureFormat(const PixelFormat& format) {
    return format == PixelFormat::Rgb565() || format == PixelFormat::Argb4444();
}

// Copies the bytes instead of casting the pointer, because a caller's stride may leave a component
// unaligned. The index is widened before the multiplication so that a large mesh does not overflow
// 32 bits. No bounds are checked here: the source must hold every index asked for.
template <typename T>
T ReadAt(const StridedSource& source, uint32_t index) {
    T value;
    memcpy(&value,
           static_cast<const uint8_t*>(source.data) + static_cast<size_t>(index) * source.stride,
           sizeof(T));
    return value;
}

// Read straight from vertex memory, so the members must stay consecutive floats in this order.
struct Float3 {
    float x, y, z;
};
struct Float2 {
    float u, v;
};

}  // namespace

// A depth of 24 bits is kept in 32-bit pixels. `Create` compares a surface's whole format with
// this value, so the zero fields count as well.
PixelFormat SoftwareDevice::DepthFormat(uint32_t depthBits) {
    return {depthBits == 16 ? 16u : 32u, 0, 0, 0, 0};
}

bool SoftwareDevice::SupportsDepthBits(uint32_t depthBits) {
    return depthBits == 16 || depthBits == 24;
}

// The constructor reads both surfaces without checking them, so nulls, wrong formats and unequal
// sizes have to be turned away here.
std::unique_ptr<SoftwareDevice> SoftwareDevice::Create(SurfaceRef target, SurfaceRef depth) {
    if (!target || !depth || !(target->format() == PixelFormat::Rgb565())) return nullptr;
    if (!(depth->format() == DepthFormat(16)) && !(depth->format() == DepthFormat(24))) {
        return nullptr;
    }
    if (target->width() != depth->width() || target->height() != depth->height()) return nullptr;
    return std::make_unique<SoftwareDevice>(std::move(target), std::move(depth));
}

// The later initialisers read `target_` and `depth_`, since the parameters have been moved from by
// then. Those two members must therefore stay declared ahead of the ones that use them.
SoftwareDevice::SoftwareDevice(SurfaceRef target, SurfaceRef depth)
    : target_(std::move(target)),
      depth_(std::move(depth)),
      depth32_(depth_->format().bitsPerPixel == 32),
      viewport_{0, 0, target_->width(), target_->height(), 0.0f, 1.0f},
      world_(IdentityMatrix4()),
      view_(IdentityMatrix4()),
      projection_(IdentityMatrix4()),
      drawThreads_(DefaultDrawThreads()) {
    queue_.Reset(target_->height());
}

bool SoftwareDevice::SetViewport(const Viewport& viewport) {
    // Offsets are compared with the room left over, which avoids a sum that could overflow. The
    // size is also compared on its own, so a difference that wraps cannot let an oversized
    // viewport through. The negated depth comparisons refuse NaN too.
    if (viewport.width == 0 || viewport.height == 0 ||
        viewport.x > target_->width() - viewport.width || viewport.width > target_->width() ||
        viewport.height > target_->height() || viewport.y > target_->height() - viewport.height ||
        !(viewport.minZ >= 0.0f) || !(viewport.maxZ <= 1.0f) || !(viewport.minZ <= viewport.maxZ)) {
        return false;
    }
    viewport_ = viewport;
    return true;
}

// Vertices are transformed during the draw call, so a new matrix affects later draws and not the
// ones already queued.
bool SoftwareDevice::SetTransform(TransformType type, const Matrix4& matrix) {
    switch (type) {
        case TransformType::World:
            world_ = matrix;
            break;
        case TransformType::View:
            view_ = matrix;
            break;
        case TransformType::Projection:
            projection_ = matrix;
            break;
    }
    return true;
}

bool SoftwareDevice::GetTransform(TransformType type, Matrix4& matrix) const {
    switch (type) {
        case TransformType::World:
            matrix = world_;
            break;
        case TransformType::View:
            matrix = view_;
            break;
        case TransformType::Projection:
            matrix = projection_;
            break;
    }
    return true;
}

// Stores the value for the next draw call to pick up. A refused value returns false and leaves the
// previous one in force.
bool SoftwareDevice::SetRenderState(RenderState state, uint32_t value) {
    switch (state) {
        case RenderState::Lighting:
            // There is no lighting stage: switching it off succeeds, switching it on is refused,
            // and `GetRenderState` reports 0.
            return value == 0;
        case RenderState::DitherEnable:
            dither_ = value != 0;
            return true;
        case RenderState::FillMode:
            if (value != FillSolid && value != FillWireframe) return false;
            fillMode_ = value;
            return true;
        case RenderState::ZBias:
            if (value > kMaxZBias) return false;
            zBias_ = value;
            return true;
        case RenderState::ZWriteEnable:
            zWrite_ = value != 0;
            return true;
        case RenderState::AlphaBlendEnable:
            blend_ = value != 0;
            return true;
        case RenderState::SrcBlend:
        case RenderState::DestBlend:
            // Accepts the whole range up to `BlendDestColor`, so that must remain the highest
            // factor the pixel routines handle.
            if (value > BlendDestColor) return false;
            (state == RenderState::SrcBlend ? srcBlend_ : destBlend_) = value;
            return true;
    }
    return false;
}

bool SoftwareDevice::GetRenderState(RenderState state, uint32_t& value) const {
    switch (state) {
        case RenderState::Lighting:
            value = 0;
            return true;
        case RenderState::DitherEnable:
            value = dither_;
            return true;
        case RenderState::FillMode:
            value = fillMode_;
            return true;
        case RenderState::ZBias:
            value = zBias_;
            return true;
        case RenderState::ZWriteEnable:
            value = zWrite_;
            return true;
        case RenderState::AlphaBlendEnable:
            value = blend_;
            return true;
        case RenderState::SrcBlend:
            value = srcBlend_;
            return true;
        case RenderState::DestBlend:
            value = destBlend_;
            return true;
    }
    return false;
}

bool SoftwareDevice::SetTexture(uint32_t stage, SurfaceRef texture) {
    // A null texture is accepted and unbinds the current one.
    if (stage != 0 || (texture && !IsTextureFormat(texture->format()))) return false;
    texture_ = std::move(texture);
    return true;
}

bool SoftwareDevice::SetTextureStageState(uint32_t stage, TextureStageState state, uint32_t value) {
    if (stage != 0) return false;
    switch (state) {
        case TextureStageState::ColorOp:
            if (value != OpSelectArg1 && value != OpModulate) return false;
            colorOp_ = value;
            return true;
        case TextureStageState::ColorArg1:
        case TextureStageState::ColorArg2:
            if (value != ArgDiffuse && value != ArgTexture) return false;
            (state == TextureStageState::ColorArg1 ? colorArg1_ : colorArg2_) = value;
            return true;
        case TextureStageState::Address:
            if (value != AddressWrap && value != AddressClamp) return false;
            address_ = value;
            return true;
        case TextureStageState::MagFilter:
        case TextureStageState::MinFilter:
            if (value != FilterPoint && value != FilterLinear) return false;
            (state == TextureStageState::MagFilter ? magFilter_ : minFilter_) = value;
            return true;
        case TextureStageState::MipFilter:
            // Unlike the other two filters, this one can be turned off and does not take
            // `FilterPoint`.
            if (value != FilterNone && value != FilterLinear) return false;
            mipFilter_ = value;
            return true;
    }
    return false;
}

// Clears the viewport's rectangle, not the whole surface, and only the buffers named in `flags`.
bool SoftwareDevice::Clear(uint32_t flags, uint32_t color, float z) {
    raster::ClearFill fill{};
    fill.rect = ViewportRect();
    if (flags & kClearTarget) {
        fill.target = target_->bits();
        fill.targetPitch = target_->pitch();
        // The top byte of the colour is dropped, and without dithering each cleared pixel gets the
        // same value.
        fill.pixel = raster::Quantize565(color & 0xFFFFFF, raster::kNoDither, raster::Tables());
    }
    if (flags & kClearZBuffer) {
        fill.depth = depth_->bits();
        fill.depthPitch = depth_->pitch();
        fill.depth32 = depth32_;
        fill.depthValue = raster::DepthValue(z, depth32_ ? kDepth24Scale : kDepth16Scale);
    }
    // In a scene the clear waits with the drawing, and each drawing thread clears its rows just
    // before it draws on them.
    if (inScene_) {
        // Triangles still pending were drawn before this clear. They must enter the queue ahead of
        // it, or they would appear on top of the cleared picture.
        SetUpPendingTriangles();
        queue_.AddClear(fill);
        return true;
    }
    Flush();
    // The rows go to the drawing threads in chunks, as a flush's do.
    constexpr int kChunkRows = raster::PrimitiveQueue::kChunkRows;
    // Chunks count from row 0, not from the top of the rectangle, and the division rounds up to
    // include a partial last chunk. With 32 rows a chunk, a bottom of 100 would give 131 / 32 = 4.
    const int chunks = (fill.rect.bottom + kChunkRows - 1) / kChunkRows;
    ForEachChunk(chunks, [&fill](int chunk) {
        raster::FillRows(fill, {chunk * kChunkRows, (chunk + 1) * kChunkRows});
    });
    return true;
}

bool SoftwareDevice::BeginScene() {
    if (inScene_) return false;
    inScene_ = true;
    // Nothing is queued between scenes, so once a frame is a good moment to let go of the
    // copies of deleted textures.
    textures_.DropUnused();
    return true;
}

bool SoftwareDevice::EndScene() {
    if (!inScene_) return false;
    inScene_ = false;
    Flush();
    return true;
}

// Must run before anything else is added to `queue_`, because the queue's order is the drawing
// order. Passing `ForEachChunk` along lets the drawing threads share the set-up work.
void SoftwareDevice::SetUpPendingTriangles() {
    if (pending_.empty()) return;
    pending_.SetUp(queue_, drawThreads_, [this](int count, const std::function<void(int)>& job) {
        ForEachChunk(count, job);
    });
}

// Pending triangles go first, since the queue can be empty while they are still waiting. The queue
// is cleared only after its last chunk is drawn.
void SoftwareDevice::Flush() {
    SetUpPendingTriangles();
    if (queue_.empty()) return;
    ForEachChunk(queue_.chunkCount(), [this](int chunk) { queue_.DrawChunk(chunk); });
    queue_.Clear();
}

// Runs the job for the chunks 0 to `chunks` - 1, in order on one thread or spread over the
// workers. With workers, jobs overlap in time and finish in no fixed order, so a job may write
// only what belongs to its own chunk.
void SoftwareDevice::ForEachChunk(int chunks, const std::function<void(int chunk)>& job) {
    if (drawThreads_ == 1) {
        for (int chunk = 0; chunk < chunks; ++chunk) job(chunk);
        return;
    }
    // The workers are created at the first shared job and rebuilt after the thread count has
    // changed.
    if (!workers_ || workers_->threads() != drawThreads_) {
        workers_ = std::make_unique<BandWorkers>(drawThreads_);
    }
    // The claims and the job are used by reference from the workers, so `Run` has to wait for all
    // of them before these locals go away.
    ChunkClaims claims(chunks, drawThreads_);
    workers_->Run([&](int band) {
        for (int chunk; (chunk = claims.Next(band)) >= 0;) job(chunk);
    });
}

// Work recorded so far is finished under the old count, which also decides whether triangles wait
// in `pending_`. Counts below 1 become 1.
void SoftwareDevice::SetDrawThreads(int threads) {
    Flush();
    drawThreads_ = std::max(1, threads);
}

bool SoftwareDevice::DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices,
                                   uint32_t vertexCount) {
    // Null indices mean the vertices are taken in order, so the vertex count serves as the index
    // count.
    return DrawIndexedPrimitive(type, fvf, vertices, vertexCount, nullptr, vertexCount);
}

bool SoftwareDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices,
                                          uint32_t vertexCount, const uint16_t* indices,
                                          uint32_t indexCount) {
    // An interleaved vertex is the strided case with one stride for every component.
    const uint32_t size = 12 + ((fvf & kFvfDiffuse) ? 4 : 0) + ((fvf & kFvfTex1) ? 8 : 0);
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
    // Positions take 12 bytes, the colour 4 and the texture coordinates 8. With both extras the
    // stride is 24, with the colour at 12 and the coordinates at 16; without a colour the
    // coordinates move to 12 and the stride is 20. Null vertices leave the position null, which
    // `Draw` refuses.
    StridedVertexData data{{base, size}, {nullptr, 0}, {nullptr, 0}};
    if (base && (fvf & kFvfDiffuse)) data.diffuse = {base + 12, size};
    if (base && (fvf & kFvfTex1))
        data.texCoord0 = {base + 12 + ((fvf & kFvfDiffuse) ? 4 : 0), size};
    return Draw(type, fvf, data, vertexCount, indices, indexCount);
}

bool SoftwareDevice::DrawIndexedPrimitiveStrided(PrimitiveType type, uint32_t fvf,
                                                 const StridedVertexData& data,
                                                 uint32_t vertexCount, const uint16_t* indices,
                                                 uint32_t indexCount) {
    return Draw(type, fvf, data, vertexCount, indices, indexCount);
}

// Returns false only for a call it cannot accept; a mesh that is out of view or has bad indices
// still counts as drawn.
bool SoftwareDevice::Draw(PrimitiveType type, uint32_t fvf, const StridedVertexData& data,
                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
    if (!inScene_ || (fvf & ~(kFvfXyz | kFvfDiffuse | kFvfTex1)) || !(fvf & kFvfXyz)) return false;
    if (!data.position.data || ((fvf & kFvfDiffuse) && !data.diffuse.data) ||
        ((fvf & kFvfTex1) && !data.texCoord0.data)) {
        return false;
    }
    if (type == PrimitiveType::TriangleList && drawThreads_ > 1) {
        // A mesh wholly outside one plane of the frustum has nothing to draw.
        if (TransformVertices(fvf, data, vertexCount, pending_.VerticesOfNextDraw(vertexCount))) {
            return true;
        }
        // Has to precede the next line, which reads both `pixels_` and the state this call gives
        // the queue.
        PreparePixelState();
        pending_.Add(CurrentSetUpState(), queue_.latestState(), vertexCount, indices, indexCount);
        return true;
    }
    // The buffer only grows and is reused by later draws, so entries past `vertexCount` may be
    // left from an earlier mesh.
    if (transformed_.size() < vertexCount) transformed_.resize(vertexCount);
    if (TransformVertices(fvf, data, vertexCount, transformed_.data()) != 0) return true;
    PreparePixelState();
    auto vertex = [&](uint32_t i, const SetUpVertex*& out) {
        const uint32_t index = indices ? indices[i] : i;
        // An index past the vertices drops only the primitive that uses it; the rest of the mesh
        // is still drawn.
        if (index >= vertexCount) return false;
        out = &transformed_[index];
        return true;
    };
    // One thread has no one to share the set-up with: it is done at once.
    SetUpPendingTriangles();
    const SetUpState setUp = CurrentSetUpState();
    const SetUpVertex* a;
    const SetUpVertex* b;
    const SetUpVertex* c;
    if (type == PrimitiveType::TriangleList) {
        // Leftover indices are ignored: 8 indices give triangles starting at 0 and 3.
        for (uint32_t i = 0; i + 2 < indexCount; i += 3) {
            if (vertex(i, a) && vertex(i + 1, b) && vertex(i + 2, c)) {
                SetUpTriangle(setUp, *a, *b, *c, queue_);
            }
        }
        return true;
    }
    // Four vertices give the segments 0-1 and 2-3 as a list, but 0-1, 1-2 and 2-3 as a strip.
    const uint32_t step = type == PrimitiveType::LineList ? 2 : 1;
    for (uint32_t i = 0; i + 1 < indexCount; i += step) {
        if (vertex(i, a) && vertex(i + 1, b)) SetUpSegment(setUp, *a, *b, queue_);
    }
    return true;
}

// Returns the outcode bits shared by all the vertices; a nonzero result means that one plane has
// the whole mesh outside. Outcodes 1 and 5 share bit 1, while 1 and 2 share nothing and the mesh
// must be drawn. With no vertices all bits stay set, so an empty draw also ends early.
uint32_t SoftwareDevice::TransformVertices(uint32_t fvf, const StridedVertexData& data,
                                           uint32_t vertexCount, SetUpVertex* out) const {
    uint32_t outsideAll = ~0u;
    // Positions are row vectors with the translation in the fourth row, so the world matrix comes
    // first in the product.
    const Matrix4 m = Multiply(Multiply(world_, view_), projection_);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const Float3 p = ReadAt<Float3>(data.position, i);
        raster::ClipVertex& v = out[i].vertex;
        v.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
        v.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
        v.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
        v.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
        // Vertices without a colour are white. Channels stay in the range 0 to 255, and the top
        // byte is not used: 0xFFFF8000 gives 255, 128, 0.
        const uint32_t diffuse =
            (fvf & kFvfDiffuse) ? ReadAt<uint32_t>(data.diffuse, i) : 0xFFFFFFFF;
        v.r = static_cast<float>((diffuse >> 16) & 255);
        v.g = static_cast<float>((diffuse >> 8) & 255);
        v.b = static_cast<float>(diffuse & 255);
        if (fvf & kFvfTex1) {
            const Float2 t = ReadAt<Float2>(data.texCoord0, i);
            v.u = t.u;
            v.v = t.v;
        } else {
            v.u = v.v = 0.0f;
        }
        out[i].outcode = raster::Outcode(v);
        outsideAll &= out[i].outcode;
    }
    return outsideAll;
}

void SoftwareDevice::PreparePixelState() {
    raster::PixelState& s = pixels_;
    s.target = target_->bits();
    s.targetPitch = target_->pitch();
    s.depth = depth_->bits();
    s.depthPitch = depth_->pitch();
    s.depth32 = depth32_;
    s.depthScale = depth32_ ? kDepth24Scale : kDepth16Scale;
    // One bias step is one unit of a 16-bit depth buffer, whatever the buffer's width.
    s.depthBias = zBias_ * (depth32_ ? 256 : 1);
    s.depthWrite = zWrite_;
    s.dither = dither_;
    s.blend = blend_;
    s.srcBlend = srcBlend_;
    s.destBlend = destBlend_;
    // Queued primitives read the converted texels, which converting again would overwrite.
    if (texture_ && textures_.WouldReconvert(texture_)) Flush();
    // The state keeps a pointer to the converted texture, so that copy must stay alive until the
    // primitives using it are drawn.
    s.texture = texture_ ? &textures_.View(texture_) : nullptr;
    s.arg1Texture = colorArg1_ == ArgTexture;
    s.arg2Texture = colorArg2_ == ArgTexture;
    s.modulate = colorOp_ == OpModulate;
    s.magLinear = magFilter_ == FilterLinear;
    s.minLinear = minFilter_ == FilterLinear;
    s.mipLinear = mipFilter_ == FilterLinear;
    // Vertex colours are not examined here: each draw starts from a constant white, whatever its
    // vertices hold.
    s.constantDiffuse = true;
    s.diffuse = 0xFFFFFF;
    // Comes last because the routines are chosen from the completed state.
    queue_.SetState(s, raster::SelectPixelRoutines(s, address_));
}

// Right and bottom are exclusive: x 10 with width 100 covers columns 10 to 109. `SetViewport`
// keeps the rectangle inside the target.
raster::PixelRect SoftwareDevice::ViewportRect() const {
    return {static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
            static_cast<int>(viewport_.x + viewport_.width),
            static_cast<int>(viewport_.y + viewport_.height)};
}

// Includes `pixels_` as it stands, so it is current only after `PreparePixelState`.
SetUpState SoftwareDevice::CurrentSetUpState() const {
    return {viewport_, ViewportRect(), fillMode_, address_, pixels_};
}

}  // namespace platform

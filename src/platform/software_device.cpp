#include "platform/software_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "raster/chunk_claims.h"
#include "raster/color_tables.h"

namespace platform {

namespace {

constexpr uint32_t kMaxZBias = 16;
constexpr float kDepth16Scale = 65535.0f;
constexpr float kDepth24Scale = 16777215.0f;

bool IsTextureFormat(const PixelFormat& format) {
    return format == PixelFormat::Rgb565() || format == PixelFormat::Argb4444();
}

template <typename T>
T ReadAt(const StridedSource& source, uint32_t index) {
    T value;
    memcpy(&value,
           static_cast<const uint8_t*>(source.data) + static_cast<size_t>(index) * source.stride,
           sizeof(T));
    return value;
}

struct Float3 {
    float x, y, z;
};
struct Float2 {
    float u, v;
};

}  // namespace

PixelFormat SoftwareDevice::DepthFormat(uint32_t depthBits) {
    return {depthBits == 16 ? 16u : 32u, 0, 0, 0, 0};
}

bool SoftwareDevice::SupportsDepthBits(uint32_t depthBits) {
    return depthBits == 16 || depthBits == 24;
}

std::unique_ptr<SoftwareDevice> SoftwareDevice::Create(SurfaceRef target, SurfaceRef depth) {
    if (!target || !depth || !(target->format() == PixelFormat::Rgb565())) return nullptr;
    if (!(depth->format() == DepthFormat(16)) && !(depth->format() == DepthFormat(24))) {
        return nullptr;
    }
    if (target->width() != depth->width() || target->height() != depth->height()) return nullptr;
    return std::make_unique<SoftwareDevice>(std::move(target), std::move(depth));
}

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
    if (viewport.width == 0 || viewport.height == 0 ||
        viewport.x > target_->width() - viewport.width || viewport.width > target_->width() ||
        viewport.height > target_->height() || viewport.y > target_->height() - viewport.height ||
        !(viewport.minZ >= 0.0f) || !(viewport.maxZ <= 1.0f) || !(viewport.minZ <= viewport.maxZ)) {
        return false;
    }
    viewport_ = viewport;
    return true;
}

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

bool SoftwareDevice::SetRenderState(RenderState state, uint32_t value) {
    switch (state) {
        case RenderState::Lighting:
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
            if (value != FilterNone && value != FilterLinear) return false;
            mipFilter_ = value;
            return true;
    }
    return false;
}

bool SoftwareDevice::Clear(uint32_t flags, uint32_t color, float z) {
    raster::ClearFill fill{};
    fill.rect = ViewportRect();
    if (flags & kClearTarget) {
        fill.target = target_->bits();
        fill.targetPitch = target_->pitch();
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
        queue_.AddClear(fill);
        return true;
    }
    Flush();
    // The rows go to the drawing threads in chunks, as a flush's do.
    constexpr int kChunkRows = raster::PrimitiveQueue::kChunkRows;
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

void SoftwareDevice::Flush() {
    if (queue_.empty()) return;
    ForEachChunk(queue_.chunkCount(), [this](int chunk) { queue_.DrawChunk(chunk); });
    queue_.Clear();
}

void SoftwareDevice::ForEachChunk(int chunks, const std::function<void(int chunk)>& job) {
    if (drawThreads_ == 1) {
        for (int chunk = 0; chunk < chunks; ++chunk) job(chunk);
        return;
    }
    if (!workers_ || workers_->threads() != drawThreads_) {
        workers_ = std::make_unique<BandWorkers>(drawThreads_);
    }
    ChunkClaims claims(chunks, drawThreads_);
    workers_->Run([&](int band) {
        for (int chunk; (chunk = claims.Next(band)) >= 0;) job(chunk);
    });
}

void SoftwareDevice::SetDrawThreads(int threads) {
    Flush();
    drawThreads_ = std::max(1, threads);
}

bool SoftwareDevice::DrawPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices,
                                   uint32_t vertexCount) {
    return DrawIndexedPrimitive(type, fvf, vertices, vertexCount, nullptr, vertexCount);
}

bool SoftwareDevice::DrawIndexedPrimitive(PrimitiveType type, uint32_t fvf, const void* vertices,
                                          uint32_t vertexCount, const uint16_t* indices,
                                          uint32_t indexCount) {
    // An interleaved vertex is the strided case with one stride for every component.
    const uint32_t size = 12 + ((fvf & kFvfDiffuse) ? 4 : 0) + ((fvf & kFvfTex1) ? 8 : 0);
    const uint8_t* base = static_cast<const uint8_t*>(vertices);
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

bool SoftwareDevice::Draw(PrimitiveType type, uint32_t fvf, const StridedVertexData& data,
                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount) {
    if (!inScene_ || (fvf & ~(kFvfXyz | kFvfDiffuse | kFvfTex1)) || !(fvf & kFvfXyz)) return false;
    if (!data.position.data || ((fvf & kFvfDiffuse) && !data.diffuse.data) ||
        ((fvf & kFvfTex1) && !data.texCoord0.data)) {
        return false;
    }
    // A mesh wholly outside one plane of the frustum has nothing to draw.
    if (TransformVertices(fvf, data, vertexCount) != 0) return true;
    PreparePixelState();
    auto vertex = [&](uint32_t i, const Transformed*& out) {
        const uint32_t index = indices ? indices[i] : i;
        if (index >= vertexCount) return false;
        out = &transformed_[index];
        return true;
    };
    const Transformed* a;
    const Transformed* b;
    const Transformed* c;
    switch (type) {
        case PrimitiveType::TriangleList:
            for (uint32_t i = 0; i + 2 < indexCount; i += 3) {
                if (vertex(i, a) && vertex(i + 1, b) && vertex(i + 2, c)) DrawTriangle(*a, *b, *c);
            }
            break;
        case PrimitiveType::LineList:
            for (uint32_t i = 0; i + 1 < indexCount; i += 2) {
                if (vertex(i, a) && vertex(i + 1, b)) DrawSegment(*a, *b);
            }
            break;
        case PrimitiveType::LineStrip:
            for (uint32_t i = 0; i + 1 < indexCount; ++i) {
                if (vertex(i, a) && vertex(i + 1, b)) DrawSegment(*a, *b);
            }
            break;
    }
    return true;
}

uint32_t SoftwareDevice::TransformVertices(uint32_t fvf, const StridedVertexData& data,
                                           uint32_t vertexCount) {
    uint32_t outsideAll = ~0u;
    const Matrix4 m = Multiply(Multiply(world_, view_), projection_);
    if (transformed_.size() < vertexCount) transformed_.resize(vertexCount);
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const Float3 p = ReadAt<Float3>(data.position, i);
        raster::ClipVertex& v = transformed_[i].vertex;
        v.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
        v.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
        v.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
        v.w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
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
        transformed_[i].outcode = raster::Outcode(v);
        outsideAll &= transformed_[i].outcode;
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
    s.texture = texture_ ? &textures_.View(texture_) : nullptr;
    s.arg1Texture = colorArg1_ == ArgTexture;
    s.arg2Texture = colorArg2_ == ArgTexture;
    s.modulate = colorOp_ == OpModulate;
    s.magLinear = magFilter_ == FilterLinear;
    s.minLinear = minFilter_ == FilterLinear;
    s.mipLinear = mipFilter_ == FilterLinear;
    s.constantDiffuse = true;
    s.diffuse = 0xFFFFFF;
    clip_ = ViewportRect();
    queue_.SetState(s, raster::SelectPixelRoutines(s, address_));
}

raster::PixelRect SoftwareDevice::ViewportRect() const {
    return {static_cast<int>(viewport_.x), static_cast<int>(viewport_.y),
            static_cast<int>(viewport_.x + viewport_.width),
            static_cast<int>(viewport_.y + viewport_.height)};
}

bool SoftwareDevice::Project(const raster::ClipVertex& v, raster::ScreenVertex& out) const {
    const float oow = 1.0f / v.w;
    out.x = static_cast<float>(viewport_.x) +
            (v.x * oow + 1.0f) * 0.5f * static_cast<float>(viewport_.width);
    out.y = static_cast<float>(viewport_.y) +
            (1.0f - v.y * oow) * 0.5f * static_cast<float>(viewport_.height);
    out.z = viewport_.minZ + v.z * oow * (viewport_.maxZ - viewport_.minZ);
    out.oow = oow;
    out.uow = v.u * oow;
    out.vow = v.v * oow;
    out.r = v.r;
    out.g = v.g;
    out.b = v.b;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z) &&
           std::isfinite(oow);
}

// One colour for the whole primitive when its vertices agree (the usual case), which spares
// the per-pixel interpolation.
void SoftwareDevice::SetDiffuse(const raster::ScreenVertex* const* vertices, int count) {
    const raster::ScreenVertex& first = *vertices[0];
    bool constant = true;
    for (int i = 1; i < count; ++i) {
        constant = constant && vertices[i]->r == first.r && vertices[i]->g == first.g &&
                   vertices[i]->b == first.b;
    }
    pixels_.constantDiffuse = constant;
    pixels_.diffuse = (static_cast<uint32_t>(first.r) << 16) |
                      (static_cast<uint32_t>(first.g) << 8) | static_cast<uint32_t>(first.b);
}

void SoftwareDevice::DrawTriangle(const Transformed& a, const Transformed& b,
                                  const Transformed& c) {
    if (a.outcode & b.outcode & c.outcode) return;
    // The sign of the homogeneous determinant is the screen orientation of the visible part:
    // negative for clockwise (front) triangles. Edge-on triangles draw nothing.
    const raster::ClipVertex& p = a.vertex;
    const raster::ClipVertex& q = b.vertex;
    const raster::ClipVertex& r = c.vertex;
    const float det = p.x * (q.y * r.w - r.y * q.w) - p.y * (q.x * r.w - r.x * q.w) +
                      p.w * (q.x * r.y - r.x * q.y);
    if (!(det < 0.0f)) return;
    raster::ClipPolygon polygon;
    polygon.vertex[0] = p;
    polygon.vertex[1] = q;
    polygon.vertex[2] = r;
    polygon.edge[0] = polygon.edge[1] = polygon.edge[2] = true;
    polygon.count = 3;
    const uint32_t outside = a.outcode | b.outcode | c.outcode;
    if (outside) raster::ClipPolygonToFrustum(polygon, outside);
    RasterizePolygon(polygon);
}

// In an additive pass without depth writes, a polygon or line whose texels are all black adds
// black to every pixel it covers, which changes none (a target pixel converts back to itself).
// Its pixels' texture coordinates lie between those of its vertices.
bool SoftwareDevice::AddsOnlyBlack(const raster::ClipVertex* const* vertices, int count) const {
    const raster::PixelState& s = pixels_;
    if (!s.blend || s.srcBlend != BlendOne || s.destBlend != BlendOne || s.depthWrite ||
        !s.texture || s.texture->levelCount != 1) {
        return false;
    }
    const bool blackTexelGivesBlack = s.arg1Texture || (s.modulate && s.arg2Texture);
    if (!blackTexelGivesBlack) return false;
    float uMin = vertices[0]->u, uMax = uMin, vMin = vertices[0]->v, vMax = vMin;
    for (int i = 1; i < count; ++i) {
        uMin = std::min(uMin, vertices[i]->u);
        uMax = std::max(uMax, vertices[i]->u);
        vMin = std::min(vMin, vertices[i]->v);
        vMax = std::max(vMax, vertices[i]->v);
    }
    // Every texel a pixel may read, with a texel to spare for rounding on each side.
    const raster::TextureLevel& level = s.texture->level[0];
    const float w = static_cast<float>(level.width), h = static_cast<float>(level.height);
    int x0 = raster::FloorToInt(uMin * w - 0.5f) - 1, x1 = raster::FloorToInt(uMax * w - 0.5f) + 2;
    int y0 = raster::FloorToInt(vMin * h - 0.5f) - 1, y1 = raster::FloorToInt(vMax * h - 0.5f) + 2;
    if (address_ == AddressWrap && (x0 < 0 || y0 < 0 || x1 >= level.width || y1 >= level.height)) {
        x0 = y0 = 0;
        x1 = level.width - 1;
        y1 = level.height - 1;
    }
    return raster::LevelZeroBlack(*s.texture, x0, y0, x1, y1);
}

void SoftwareDevice::RasterizePolygon(const raster::ClipPolygon& polygon) {
    if (polygon.count < 3) return;
    const raster::ClipVertex* corners[raster::kMaxClipVertices];
    for (int i = 0; i < polygon.count; ++i) corners[i] = &polygon.vertex[i];
    if (AddsOnlyBlack(corners, polygon.count)) return;
    raster::ScreenVertex screen[raster::kMaxClipVertices];
    // Zeroed: GCC 12 at -O3 cannot see that a polygon of 3 or more corners fills the first.
    const raster::ScreenVertex* pointers[raster::kMaxClipVertices] = {};
    for (int i = 0; i < polygon.count; ++i) {
        if (!Project(polygon.vertex[i], screen[i])) return;
        pointers[i] = &screen[i];
    }
    SetDiffuse(pointers, polygon.count);
    raster::Gradients g;
    if (fillMode_ == FillSolid) {
        raster::TriangleEdges edges;
        for (int i = 1; i + 1 < polygon.count; ++i) {
            if (raster::TriangleGradients(screen[0], screen[i], screen[i + 1], g) &&
                raster::SetUpTriangleEdges(screen[0], screen[i], screen[i + 1], clip_, edges)) {
                queue_.AddTriangle(pixels_.constantDiffuse, pixels_.diffuse, g, edges, clip_);
            }
        }
        return;
    }
    // Wireframe: the edges of the original triangle, shaded as the solid triangle would be.
    g = {};
    for (int i = 1; i + 1 < polygon.count; ++i) {
        if (raster::TriangleGradients(screen[0], screen[i], screen[i + 1], g)) break;
    }
    for (int i = 0; i < polygon.count; ++i) {
        const int next = (i + 1) % polygon.count;
        const raster::ClipVertex* ends[2] = {corners[i], corners[next]};
        if (polygon.edge[i] && !AddsOnlyBlack(ends, 2)) {
            queue_.AddLine(pixels_.constantDiffuse, pixels_.diffuse, g, screen[i], screen[next],
                           clip_);
        }
    }
}

void SoftwareDevice::DrawSegment(const Transformed& a, const Transformed& b) {
    if (a.outcode & b.outcode) return;
    raster::ClipVertex p = a.vertex;
    raster::ClipVertex q = b.vertex;
    const uint32_t outside = a.outcode | b.outcode;
    if (outside && !raster::ClipSegmentToFrustum(p, q, outside)) return;
    raster::ScreenVertex ends[2];
    if (!Project(p, ends[0]) || !Project(q, ends[1])) return;
    const raster::ScreenVertex* pointers[2] = {&ends[0], &ends[1]};
    SetDiffuse(pointers, 2);
    const raster::Gradients none{};
    queue_.AddLine(pixels_.constantDiffuse, pixels_.diffuse, none, ends[0], ends[1], clip_);
}

}  // namespace platform

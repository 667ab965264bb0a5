#include "platform/primitive_setup.h"

#include <algorithm>
#include <cmath>

#include "raster/rasterizer.h"
#include "raster/texture_sampler.h"

namespace platform {

namespace {

bool Project(const Viewport& viewport, const raster::ClipVertex& v, raster::ScreenVertex& out) {
    const float oow = 1.0f / v.w;
    out.x = static_cast<float>(viewport.x) +
            (v.x * oow + 1.0f) * 0.5f * static_cast<float>(viewport.width);
    out.y = static_cast<float>(viewport.y) +
            (1.0f - v.y * oow) * 0.5f * static_cast<float>(viewport.height);
    out.z = viewport.minZ + v.z * oow * (viewport.maxZ - viewport.minZ);
    out.oow = oow;
    out.uow = v.u * oow;
    out.vow = v.v * oow;
    out.r = v.r;
    out.g = v.g;
    out.b = v.b;
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z) &&
           std::isfinite(oow);
}

// The colour of a primitive: one for all of it when its vertices agree (the usual case), which
// spares the per-pixel interpolation.
struct Diffuse {
    bool constant;
    uint32_t rgb;
};

Diffuse DiffuseOf(const raster::ScreenVertex* const* vertices, int count) {
    const raster::ScreenVertex& first = *vertices[0];
    bool constant = true;
    for (int i = 1; i < count; ++i) {
        constant = constant && vertices[i]->r == first.r && vertices[i]->g == first.g &&
                   vertices[i]->b == first.b;
    }
    return {constant, (static_cast<uint32_t>(first.r) << 16) |
                          (static_cast<uint32_t>(first.g) << 8) | static_cast<uint32_t>(first.b)};
}

// In an additive pass without depth writes, a polygon or line whose texels are all black adds
// black to every pixel it covers, which changes none (a target pixel converts back to itself).
// Its pixels' texture coordinates lie between those of its vertices.
bool AddsOnlyBlack(const SetUpState& state, const raster::ClipVertex* const* vertices,
                   int count) {
    const raster::PixelState& s = state.pixels;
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
    if (state.address == AddressWrap &&
        (x0 < 0 || y0 < 0 || x1 >= level.width || y1 >= level.height)) {
        x0 = y0 = 0;
        x1 = level.width - 1;
        y1 = level.height - 1;
    }
    return raster::LevelZeroBlack(*s.texture, x0, y0, x1, y1);
}

void SetUpPolygon(const SetUpState& state, const raster::ClipPolygon& polygon,
                  raster::PrimitiveSink& sink) {
    if (polygon.count < 3) return;
    const raster::ClipVertex* corners[raster::kMaxClipVertices];
    for (int i = 0; i < polygon.count; ++i) corners[i] = &polygon.vertex[i];
    if (AddsOnlyBlack(state, corners, polygon.count)) return;
    raster::ScreenVertex screen[raster::kMaxClipVertices];
    // Zeroed: GCC 12 at -O3 cannot see that a polygon of 3 or more corners fills the first.
    const raster::ScreenVertex* pointers[raster::kMaxClipVertices] = {};
    for (int i = 0; i < polygon.count; ++i) {
        if (!Project(state.viewport, polygon.vertex[i], screen[i])) return;
        pointers[i] = &screen[i];
    }
    const Diffuse diffuse = DiffuseOf(pointers, polygon.count);
    raster::Gradients g;
    if (state.fillMode == FillSolid) {
        raster::TriangleEdges edges;
        for (int i = 1; i + 1 < polygon.count; ++i) {
            if (raster::TriangleGradients(screen[0], screen[i], screen[i + 1], g) &&
                raster::SetUpTriangleEdges(screen[0], screen[i], screen[i + 1], state.clip,
                                           edges)) {
                sink.AddTriangle(diffuse.constant, diffuse.rgb, g, edges, state.clip);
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
        if (polygon.edge[i] && !AddsOnlyBlack(state, ends, 2)) {
            sink.AddLine(diffuse.constant, diffuse.rgb, g, screen[i], screen[next], state.clip);
        }
    }
}

}  // namespace

void SetUpTriangle(const SetUpState& state, const SetUpVertex& a, const SetUpVertex& b,
                   const SetUpVertex& c, raster::PrimitiveSink& sink) {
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
    SetUpPolygon(state, polygon, sink);
}

void SetUpSegment(const SetUpState& state, const SetUpVertex& a, const SetUpVertex& b,
                  raster::PrimitiveSink& sink) {
    if (a.outcode & b.outcode) return;
    raster::ClipVertex p = a.vertex;
    raster::ClipVertex q = b.vertex;
    const uint32_t outside = a.outcode | b.outcode;
    if (outside && !raster::ClipSegmentToFrustum(p, q, outside)) return;
    raster::ScreenVertex ends[2];
    if (!Project(state.viewport, p, ends[0]) || !Project(state.viewport, q, ends[1])) return;
    const raster::ScreenVertex* pointers[2] = {&ends[0], &ends[1]};
    const Diffuse diffuse = DiffuseOf(pointers, 2);
    const raster::Gradients none{};
    sink.AddLine(diffuse.constant, diffuse.rgb, none, ends[0], ends[1], state.clip);
}

}  // namespace platform

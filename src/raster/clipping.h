#pragma once

#include <cstdint>

namespace platform::raster {

// A vertex in clip space with the attributes that are interpolated across primitives:
// texture coordinates and the diffuse colour as 0 to 255 per channel.
struct ClipVertex {
    float x, y, z, w;
    float u, v;
    float r, g, b;
};

// One bit per frustum plane a vertex lies outside of: -w <= x <= w, -w <= y <= w, 0 <= z <= w.
// Inline: every vertex of a draw call takes it.
inline uint32_t Outcode(const ClipVertex& v) {
    uint32_t code = 0;
    if (v.x < -v.w) code |= 1;
    if (v.x > v.w) code |= 2;
    if (v.y < -v.w) code |= 4;
    if (v.y > v.w) code |= 8;
    if (v.z < 0) code |= 16;
    if (v.z > v.w) code |= 32;
    return code;
}

// Each plane adds at most one vertex to a convex polygon; room for a few more.
constexpr int kMaxClipVertices = 16;

// A convex polygon; edge[i] tells whether the edge from vertex i to the next one lies on an
// edge of the original triangle (clipping adds edges along the planes, which wireframe skips).
struct ClipPolygon {
    ClipVertex vertex[kMaxClipVertices];
    bool edge[kMaxClipVertices];
    int count;
};

// Clips the polygon against the planes whose bits are set in `planes`; the result may be empty.
void ClipPolygonToFrustum(ClipPolygon& polygon, uint32_t planes);

// Clips the segment in place; returns false when nothing of it is inside.
bool ClipSegmentToFrustum(ClipVertex& a, ClipVertex& b, uint32_t planes);

}  // namespace platform::raster

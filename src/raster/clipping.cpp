#include "raster/clipping.h"

namespace platform::raster {

namespace {

constexpr int kPlaneCount = 6;

// Signed distance-like value of a vertex to a plane: inside when not negative.
float PlaneDistance(const ClipVertex& v, int plane) {
    switch (plane) {
        case 0:
            return v.w + v.x;
        case 1:
            return v.w - v.x;
        case 2:
            return v.w + v.y;
        case 3:
            return v.w - v.y;
        case 4:
            return v.z;
        default:
            return v.w - v.z;
    }
}

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t,
            a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The crossing point is always computed from the inside end, so that two triangles sharing an
// edge (in opposite directions) get the very same point and leave no crack.
ClipVertex Crossing(const ClipVertex& inside, float dInside, const ClipVertex& outside,
                    float dOutside) {
    return Lerp(inside, outside, dInside / (dInside - dOutside));
}

}  // namespace

void ClipPolygonToFrustum(ClipPolygon& polygon, uint32_t planes) {
    ClipPolygon other;
    ClipPolygon* in = &polygon;
    ClipPolygon* out = &other;
    for (int plane = 0; plane < kPlaneCount && in->count > 0; ++plane) {
        if (!(planes & (1u << plane))) continue;
        out->count = 0;
        // Rounding can make a clipped polygon very slightly concave, which could add more than
        // one vertex per plane; extra vertices are dropped rather than overflowing.
        auto emit = [out](const ClipVertex& v, bool edge) {
            if (out->count == kMaxClipVertices) return;
            out->vertex[out->count] = v;
            out->edge[out->count++] = edge;
        };
        for (int i = 0; i < in->count; ++i) {
            const int j = i + 1 == in->count ? 0 : i + 1;
            const ClipVertex& a = in->vertex[i];
            const ClipVertex& b = in->vertex[j];
            const float da = PlaneDistance(a, plane);
            const float db = PlaneDistance(b, plane);
            if (da >= 0) {
                emit(a, in->edge[i]);
                if (db < 0) emit(Crossing(a, da, b, db), false);
            } else if (db >= 0) {
                emit(Crossing(b, db, a, da), in->edge[i]);
            }
        }
        ClipPolygon* swap = in;
        in = out;
        out = swap;
    }
    if (in != &polygon) polygon = *in;
}

bool ClipSegmentToFrustum(ClipVertex& a, ClipVertex& b, uint32_t planes) {
    for (int plane = 0; plane < kPlaneCount; ++plane) {
        if (!(planes & (1u << plane))) continue;
        const float da = PlaneDistance(a, plane);
        const float db = PlaneDistance(b, plane);
        if (da < 0 && db < 0) return false;
        if (da < 0) {
            a = Crossing(b, db, a, da);
        } else if (db < 0) {
            b = Crossing(a, da, b, db);
        }
    }
    return true;
}

}  // namespace platform::raster

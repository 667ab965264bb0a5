/*
 * Maps a lightmap point to the mesh face that holds it and to the world position there. A point is
 * first tested against a face's lightmap triangle; on success its position is interpolated along
 * two axes and the third is solved from the face plane. FindTexelFace searches a whole object this
 * way, while callers that pick their own candidate faces can use the rectangle and single-face
 * tests directly.
 */
#include "lightmap/texel_face.h"

// The texel positions are defined to the bit: intermediates are computed in double and
// only the named values are rounded, by storing them in floats.

int UvTriangleContains(const LightmapUV& a, const LightmapUV& b, const LightmapUV& c,
                       const LightmapUV& p) {
    // Everything is taken relative to a, and widened to double before subtracting so the
    // differences lose no float precision.
    const double px = static_cast<double>(p.u) - a.u, py = static_cast<double>(p.v) - a.v;
    const double bx = static_cast<double>(b.u) - a.u, by = static_cast<double>(b.v) - a.v;
    const double cx = static_cast<double>(c.u) - a.u, cy = static_cast<double>(c.v) - a.v;
    // A zero area gives an infinite r, and s and t then fail the tests below by themselves.
    const float r = static_cast<float>(1.0 / (bx * cy - by * cx));
    // s is the weight of b and t that of c; a gets the rest. With a = (0, 0), b = (1, 0), c = (0,
    // 1) and p = (0.25, 0.5), s is 0.25, t is 0.5 and the sum 0.75 is inside. Dividing by the
    // signed area makes the test independent of winding.
    const float s = static_cast<float>((px * cy - py * cx) * r);
    const float t = static_cast<float>((bx * py - by * px) * r);
    return s >= 0.0f && t >= 0.0f && static_cast<double>(s) + t <= 1.0;
}

namespace {

float Coordinate(const MeshVertex& vertex, uint32_t axis) {
    return axis == 0 ? vertex.x : axis == 1 ? vertex.y : vertex.z;
}

// World position of a lightmap point on the face: each kept axis is the affine function of
// (u, v) through the three vertices, the dropped axis comes from the face plane.
void PlaceOnFace(const LightmapUV& point, const Mesh& mesh, const LightmapUV* uvs, uint32_t face,
                 float position[3]) {
    const uint16_t* idx = mesh.faces[face].indices;
    const MeshVertex& v0 = mesh.vertices[idx[0]];
    const MeshVertex& v1 = mesh.vertices[idx[1]];
    const MeshVertex& v2 = mesh.vertices[idx[2]];
    const LightmapUV& t0 = uvs[idx[0]];
    const LightmapUV& t1 = uvs[idx[1]];
    const LightmapUV& t2 = uvs[idx[2]];
    const FacePlane& plane = mesh.facePlanes[face];

    // Edges run from the third vertex. The divisors below are nonzero only for a triangle with
    // area, so the containment test has to come before this function.
    const double e1 = static_cast<double>(t0.u) - t2.u, e2 = static_cast<double>(t1.u) - t2.u;
    const double f1 = static_cast<double>(t0.v) - t2.v, f2 = static_cast<double>(t1.v) - t2.v;
    const float d = static_cast<float>(e1 * f2 - e2 * f1);
    const float negatedD = static_cast<float>(e2 * f1 - e1 * f2);

    for (uint32_t axis : {plane.planeAxis1, plane.planeAxis2}) {
        const float c0 = Coordinate(v0, axis), c1 = Coordinate(v1, axis);
        const float c2 = Coordinate(v2, axis);
        const double g1 = static_cast<double>(c0) - c2, g2 = static_cast<double>(c1) - c2;
        // These solve g1 = slopeU * e1 + slopeV * f1 and g2 = slopeU * e2 + slopeV * f2. With e1 =
        // f2 = 1, e2 = f1 = 0, g1 = 4 and g2 = 6, slopeU is -4 / -1 = 4 and slopeV is 6 / 1 = 6.
        const double slopeU = (f1 * g2 - f2 * g1) / negatedD;
        const double slopeV = (e1 * g2 - e2 * g1) / d;
        position[axis] = static_cast<float>(c0 + slopeU * (static_cast<double>(point.u) - t0.u) +
                                            slopeV * (static_cast<double>(point.v) - t0.v));
    }
    const uint32_t a = plane.planeAxis1, b = plane.planeAxis2, c = plane.majorAxis;
    // Solves normal · position + distance = 0 for the remaining axis. It reads the two rounded
    // coordinates stored by the loop, so it must run after it, and it needs a nonzero normal
    // component along majorAxis.
    position[c] =
        static_cast<float>(-(static_cast<double>(plane.normal[a]) * position[a] +
                             static_cast<double>(plane.normal[b]) * position[b] + plane.distance) /
                           plane.normal[c]);
}

}  // namespace

UvRectangle ObjectUvRectangle(const LevelObject& object) {
    const uint32_t count = object.meshes[0].vertexCount;
    if (count == 0) return {true, 0, 0, 0, 0};
    const LightmapUV* uvs = object.lightmapUVs.get();
    UvRectangle r = {false, uvs[0].u, uvs[0].u, uvs[0].v, uvs[0].v};
    for (uint32_t i = 1; i < count; ++i) {
        if (uvs[i].u < r.minU) r.minU = uvs[i].u;
        if (uvs[i].u > r.maxU) r.maxU = uvs[i].u;
        if (uvs[i].v < r.minV) r.minV = uvs[i].v;
        if (uvs[i].v > r.maxV) r.maxV = uvs[i].v;
    }
    return r;
}

bool InsideUvRectangle(const LightmapUV& point, const UvRectangle& r) {
    return !r.empty && point.u >= r.minU && point.u <= r.maxU && point.v >= r.minV &&
           point.v <= r.maxV;
}

int FaceHoldsTexel(const LightmapUV& point, const LevelObject& object, uint32_t face,
                   float position[3]) {
    const Mesh& mesh = object.meshes[0];
    const LightmapUV* uvs = object.lightmapUVs.get();
    const uint16_t* idx = mesh.faces[face].indices;
    if (!UvTriangleContains(uvs[idx[0]], uvs[idx[1]], uvs[idx[2]], point)) return 0;
    // Placing comes after the test, so a rejected face leaves position as it was and a caller can
    // pass the same array for the next face.
    PlaceOnFace(point, mesh, uvs, face, position);
    return 1;
}

int FindTexelFace(const LightmapUV& point, const LevelObject& object, float position[3],
                  uint32_t& face) {
    // The rectangle is more than a shortcut: rounding can let a triangle accept a point just
    // outside its edges, and this test turns away those beyond the object's bounds. It is
    // recomputed from the vertices on each call.
    if (!InsideUvRectangle(point, ObjectUvRectangle(object))) return 0;
    for (uint32_t f = 0; f < object.meshes[0].faceCount; ++f) {
        if (FaceHoldsTexel(point, object, f, position)) {
            face = f;
            return 1;
        }
    }
    return 0;
}

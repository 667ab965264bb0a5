/*
 * Moves mesh vertices into world space and derives a unit normal, a distance and a choice of axes
 * for each face. BuildFacePlanes takes the vertices as they stand, so TransformToWorld has to come
 * first, and once only: it overwrites the vertices, and a second call would apply the matrix
 * again.
 */
#include "level/face_plane.h"

#include <cmath>

#include "level/level.h"

// Arithmetic runs in double; results are rounded to single precision where they are stored
// (vertex coordinates, edge and normal vectors, the length terms, the plane).

void TransformToWorld(Mesh& mesh) {
    const float* m = mesh.matrix;
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        MeshVertex& v = mesh.vertices[i];
        // Copied first, because v.x is overwritten while y and z still need the old value.
        const double x = v.x, y = v.y, z = v.z;
        v.x = static_cast<float>(x * m[0] + y * m[4] + z * m[8] + m[12]);
        v.y = static_cast<float>(x * m[1] + y * m[5] + z * m[9] + m[13]);
        v.z = static_cast<float>(x * m[2] + y * m[6] + z * m[10] + m[14]);
    }
}

namespace {

// Picks the axis where the normal is largest, so that dropping it flattens the triangle least:
// (0.1, -0.9, 0.4) gives major axis 1 and plane axes 0 and 2.
void ChooseAxes(FacePlane& plane) {
    const float ax = std::fabs(plane.normal[0]);
    const float ay = std::fabs(plane.normal[1]);
    const float az = std::fabs(plane.normal[2]);
    // Ties go to the later axis; a normal that is not a number fails both tests and gets z.
    if (ax > ay && ax > az) {
        plane.majorAxis = 0, plane.planeAxis1 = 1, plane.planeAxis2 = 2;
    } else if (ay >= ax && ay > az) {
        plane.majorAxis = 1, plane.planeAxis1 = 0, plane.planeAxis2 = 2;
    } else {
        plane.majorAxis = 2, plane.planeAxis1 = 0, plane.planeAxis2 = 1;
    }
}

}  // namespace

void BuildFacePlanes(Mesh& mesh) {
    mesh.facePlanes = std::make_unique<FacePlane[]>(mesh.faceCount);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        // The indices must be below vertexCount; they are used here without a check.
        const uint16_t* idx = mesh.faces[f].indices;
        const MeshVertex& v0 = mesh.vertices[idx[0]];
        const MeshVertex& v1 = mesh.vertices[idx[1]];
        const MeshVertex& v2 = mesh.vertices[idx[2]];
        const float e1x = v1.x - v0.x, e1y = v1.y - v0.y, e1z = v1.z - v0.z;
        const float e2x = v2.x - v0.x, e2y = v2.y - v0.y, e2z = v2.z - v0.z;
        const float nx = static_cast<float>(double{e1y} * e2z - double{e1z} * e2y);
        const float ny = static_cast<float>(double{e1z} * e2x - double{e1x} * e2z);
        const float nz = static_cast<float>(double{e1x} * e2y - double{e1y} * e2x);
        const float lengthSquared =
            static_cast<float>(double{nx} * nx + double{ny} * ny + double{nz} * nz);
        const float length = std::sqrt(lengthSquared);
        // A face without area has length 0, which makes the reciprocal infinite and the normal not
        // a number.
        const float reciprocal = 1.0f / length;
        FacePlane& plane = mesh.facePlanes[f];
        plane.normal[0] = nx * reciprocal;
        plane.normal[1] = ny * reciprocal;
        plane.normal[2] = nz * reciprocal;
        // Solves the plane equation at v0: a face lying at z = 5 with normal (0, 0, 1) gets
        // distance -5.
        plane.distance =
            static_cast<float>(-(double{plane.normal[0]} * v0.x + double{plane.normal[1]} * v0.y +
                                 double{plane.normal[2]} * v0.z));
        ChooseAxes(plane);
    }
}

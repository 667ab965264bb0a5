/*
 * Gathers a face's plane, its first corner and its two edges, projected onto the plane's two axes,
 * into one record for the shadow search.
 */
#include "lightmap/prepared_face.h"

namespace {

double Coordinate(const MeshVertex& vertex, uint32_t axis) {
    return axis == 0 ? vertex.x : axis == 1 ? vertex.y : vertex.z;
}

}  // namespace

PreparedFace PrepareFace(const Mesh& mesh, uint32_t face) {
    const FacePlane& plane = mesh.facePlanes[face];
    const uint16_t* index = mesh.faces[face].indices;
    const MeshVertex& v0 = mesh.vertices[index[0]];
    const MeshVertex& v1 = mesh.vertices[index[1]];
    const MeshVertex& v2 = mesh.vertices[index[2]];
    PreparedFace prepared = {};
    for (int i = 0; i < 3; ++i) prepared.normal[i] = plane.normal[i];
    prepared.distance = plane.distance;
    const uint32_t axes[2] = {plane.planeAxis1, plane.planeAxis2};
    for (int i = 0; i < 2; ++i) {
        prepared.axis[i] = static_cast<uint16_t>(axes[i]);
        // The corner is rounded to float, but the edges below are differences of the unrounded
        // coordinates.
        prepared.corner[i] = static_cast<float>(Coordinate(v0, axes[i]));
        prepared.edge1[i] = Coordinate(v1, axes[i]) - Coordinate(v0, axes[i]);
        prepared.edge2[i] = Coordinate(v2, axes[i]) - Coordinate(v0, axes[i]);
    }
    // Twice the signed area of the projected triangle: edges (2, 0) and (0, 3) give 3 * 2 - 0 * 0
    // = 6.
    prepared.det = static_cast<float>(prepared.edge2[1] * prepared.edge1[0] -
                                      prepared.edge2[0] * prepared.edge1[1]);
    return prepared;
}

/*
 * Builds smooth vertex normals for a mesh in two passes. The first adds each usable face's plane
 * normal, weighted by its area, to its three corners; the second scales each sum to unit length.
 * Sums are kept in double and narrowed to float at the end.
 */
#include "interchange/gltf_vertex_normals.h"

#include <cmath>

#include "level/level.h"

namespace interchange {

std::vector<float> VertexNormals(const Mesh& mesh) {
    std::vector<double> sums(size_t{mesh.vertexCount} * 3, 0.0);
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const uint16_t* index = mesh.faces[f].indices;
        const MeshVertex& a = mesh.vertices[index[0]];
        const MeshVertex& b = mesh.vertices[index[1]];
        const MeshVertex& c = mesh.vertices[index[2]];
        const double e1[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        const double e2[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        // Half the length of the cross product of two edges: edges (2,0,0) and (0,0,2) give
        // (0,-4,0), so an area of 2.
        const double area = 0.5 * std::sqrt(std::pow(e1[1] * e2[2] - e1[2] * e2[1], 2) +
                                            std::pow(e1[2] * e2[0] - e1[0] * e2[2], 2) +
                                            std::pow(e1[0] * e2[1] - e1[1] * e2[0], 2));
        const float* normal = mesh.facePlanes[f].normal;
        // Written as !(area > 0) so that NaN is skipped too; one such face would spoil the sums of
        // its corners.
        if (!(area > 0) || !std::isfinite(area) || !std::isfinite(normal[0]) ||
            !std::isfinite(normal[1]) || !std::isfinite(normal[2])) {
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            const size_t v = index[k];
            for (int axis = 0; axis < 3; ++axis) sums[v * 3 + axis] += area * normal[axis];
        }
    }
    std::vector<float> normals(sums.size());
    for (size_t v = 0; v < mesh.vertexCount; ++v) {
        const double* sum = &sums[v * 3];
        const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        for (int axis = 0; axis < 3; ++axis) {
            // Also covers a vertex no face uses and faces whose normals cancel out, where dividing
            // would give NaN.
            normals[v * 3 + axis] = length > 1e-30 && std::isfinite(length)
                                        ? static_cast<float>(sum[axis] / length)
                                        : (axis == 1 ? 1.f : 0.f);
        }
    }
    return normals;
}

}  // namespace interchange

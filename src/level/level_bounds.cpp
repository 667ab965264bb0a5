/*
 * Grows one box over the vertices of each kind-1 object's first mesh, taking coordinates as they
 * stand without applying the mesh's matrix.
 */
#include "level/level_bounds.h"

#include <algorithm>
#include <cmath>

std::optional<Box> DrawnLevelBounds(const Level& level) {
    std::optional<Box> box;
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const Mesh& mesh = level.objects[1][i].meshes[0];
        for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
            const MeshVertex& vertex = mesh.vertices[v];
            const float p[3] = {vertex.x, vertex.y, vertex.z};
            if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) continue;
            // The first finite vertex seeds both corners; starting from zeros would pull the
            // origin into every box.
            if (!box) box = Box{{p[0], p[1], p[2]}, {p[0], p[1], p[2]}};
            for (int axis = 0; axis < 3; ++axis) {
                box->low[axis] = std::min(box->low[axis], p[axis]);
                box->high[axis] = std::max(box->high[axis], p[axis]);
            }
        }
    }
    return box;
}

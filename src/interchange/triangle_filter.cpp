/*
 * Drops triangles that have non-finite corners or practically no area, and measures the box around
 * the rest. DropUnusableTriangles first takes the scene's diagonal, derives an area limit from it,
 * then filters each mesh's indices. Positions are never removed, so the surviving indices stay
 * valid. SceneBounds follows the indices, so after a drop it ignores the corners that no kept
 * triangle uses.
 */
#include "interchange/triangle_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace interchange {

namespace {

bool Finite(const float* p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The squared length of the cross product of two edges, which is (2 * area) squared: legs of 3 and
// 4 at a right angle give 12 * 12 = 144. Coordinates are widened before subtracting, so large
// floats do not overflow.
double TwiceAreaSquared(const float* a, const float* b, const float* c) {
    const double e1[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
    const double e2[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    return n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
}

// The diagonal of the box around every finite position, the scale "no area" is judged at.
double FiniteDiagonal(const SourceScene& scene) {
    // The box starts inside out, so the first finite point sets both of its ends.
    float box[6] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                    std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    bool any = false;
    for (const SourceMesh& mesh : scene.meshes) {
        for (size_t v = 0; v + 2 < mesh.positions.size(); v += 3) {
            const float* p = &mesh.positions[v];
            if (!Finite(p)) continue;
            any = true;
            for (int a = 0; a < 3; ++a) {
                box[a] = std::min(box[a], p[a]);
                box[3 + a] = std::max(box[3 + a], p[a]);
            }
        }
    }
    // Without a finite point the box is still inside out and has no meaningful diagonal.
    if (!any) return 0;
    const double d[3] = {double(box[3]) - box[0], double(box[4]) - box[1], double(box[5]) - box[2]};
    return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

DroppedTriangles DropUnusableTriangles(SourceScene& scene) {
    DroppedTriangles dropped;
    const double diagonal = FiniteDiagonal(scene);
    // Relative to the scene, so a millimetre model and a kilometre terrain are judged alike.
    const double smallest = 1e-12 * diagonal * diagonal;
    // Squared to match TwiceAreaSquared and spare a root per triangle. A diagonal of 1000 gives
    // 1e-6, squared 1e-12. If all points coincide the limit is 0, and the `<=` below still drops
    // the triangles.
    const double smallestSquared = smallest * smallest;
    for (SourceMesh& mesh : scene.meshes) {
        std::vector<uint32_t> kept;
        kept.reserve(mesh.indices.size());
        for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const float* corner[3];
            // Every index must lie within the mesh's positions; nothing here checks it.
            for (int k = 0; k < 3; ++k) corner[k] = &mesh.positions[3ull * mesh.indices[t + k]];
            if (!Finite(corner[0]) || !Finite(corner[1]) || !Finite(corner[2])) {
                ++dropped.notFinite;
            } else if (TwiceAreaSquared(corner[0], corner[1], corner[2]) <= smallestSquared) {
                ++dropped.zeroArea;
            } else {
                kept.insert(kept.end(), mesh.indices.begin() + t, mesh.indices.begin() + t + 3);
            }
        }
        mesh.indices = std::move(kept);
        // Zeroing must wait until the mesh's triangles are judged, or a broken corner would pass
        // for a point at the origin.
        for (float& coordinate : mesh.positions) {
            if (!std::isfinite(coordinate)) coordinate = 0;
        }
    }
    std::erase_if(scene.meshes, [](const SourceMesh& mesh) { return mesh.indices.empty(); });
    return dropped;
}

std::array<float, 6> SceneBounds(const SourceScene& scene) {
    std::array<float, 6> box = {0, 0, 0, 0, 0, 0};
    bool first = true;
    for (const SourceMesh& mesh : scene.meshes) {
        for (uint32_t index : mesh.indices) {
            const float* p = &mesh.positions[3ull * index];
            for (int a = 0; a < 3; ++a) {
                // The first position replaces the initial zeros; otherwise the box would always
                // stretch to the origin.
                box[a] = first ? p[a] : std::min(box[a], p[a]);
                box[3 + a] = first ? p[a] : std::max(box[3 + a], p[a]);
            }
            first = false;
        }
    }
    return box;
}

}  // namespace interchange

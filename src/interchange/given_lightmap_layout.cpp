/*
 * Builds an unwrap result from the lightmap coordinates and pages a scene already carries. A first
 * pass checks every mesh and appends all its vertices; a second pass turns the triangles' indices
 * into indices of that combined list. The passes can't be merged, because corners added for
 * triangles without a page must come after all the regular vertices. On failure the result may be
 * partly filled, so use it only when true is returned.
 */
#include "interchange/given_lightmap_layout.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace interchange {

namespace {

// NaN would pass through clamp unchanged, so anything not finite becomes 0 first; that includes
// infinity, while 1.2 becomes 1.
float Inside(float coordinate) {
    return std::isfinite(coordinate) ? std::clamp(coordinate, 0.f, 1.f) : 0.f;
}

}  // namespace

bool GivenLightmapLayout(const SourceScene& scene, unwrap::UnwrapResult& result,
                         size_t& withoutPage, std::string& error) {
    result = unwrap::UnwrapResult{};
    withoutPage = 0;
    if (scene.lightmapPageSize <= 0) {
        error = "the source brings no lightmap layout of its own";
        return false;
    }
    // Every vertex first, at its index in the combined list; corners moved to (0, 0) after.
    for (const SourceMesh& mesh : scene.meshes) {
        const size_t vertices = mesh.positions.size() / 3;
        if (mesh.lightmapUVs.size() != 2 * vertices || mesh.lightmapPages.size() != vertices) {
            error = "the mesh " + mesh.name + " has no lightmap layout of its own";
            return false;
        }
        for (size_t v = 0; v < vertices; ++v) {
            // The size before the push is the vertex's own index, so each regular vertex names
            // itself as its source.
            result.vertices.push_back({static_cast<uint32_t>(result.vertices.size()),
                                       Inside(mesh.lightmapUVs[2 * v]),
                                       Inside(mesh.lightmapUVs[2 * v + 1])});
        }
    }
    std::set<int32_t> used;
    uint32_t first = 0;  // the mesh's first vertex in the combined list
    for (const SourceMesh& mesh : scene.meshes) {
        for (size_t t = 0; t < mesh.indices.size(); t += 3) {
            const int32_t page = mesh.lightmapPages[mesh.indices[t]];
            if (page >= scene.lightmapPageCount) {
                error = "a face lies on lightmap page " + std::to_string(page) + " of the " +
                        std::to_string(scene.lightmapPageCount) +
                        " the source holds (its lightmaps are kept beside it)";
                return false;
            }
            if (page < 0) {
                ++withoutPage;
                // The corners get new vertices, since other triangles may still use the originals
                // at their real coordinates. With 100 vertices in the list, the first such
                // triangle gets indices 100, 101 and 102, each still naming its source vertex.
                for (int k = 0; k < 3; ++k) {
                    result.indices.push_back(static_cast<uint32_t>(result.vertices.size()));
                    result.vertices.push_back({first + mesh.indices[t + k], 0, 0});
                }
            } else {
                for (int k = 0; k < 3; ++k) result.indices.push_back(first + mesh.indices[t + k]);
                used.insert(page);
            }
            // A triangle without a page is stored on page 0, but its chart stays negative and so
            // still tells it apart.
            result.trianglePage.push_back(std::max(page, 0));
            result.triangleChart.push_back(page);
        }
        first += static_cast<uint32_t>(mesh.positions.size() / 3);
    }
    result.chartCount = static_cast<int>(used.size());
    // Pages count up to the highest one used, so pages 0 and 2 give 3. With none used, page 0 must
    // still exist for the triangles placed there.
    result.pageCount = used.empty() ? 1 : *used.rbegin() + 1;
    return true;
}

}  // namespace interchange

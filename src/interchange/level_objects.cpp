/*
 * Joins the scene's meshes into one list for unwrapping and afterwards cuts the unwrapped result
 * back into level objects. The way back rests on triangle order: `firstTriangle` finds a mesh's
 * triangles in the unwrapped indices, so unwrapping must keep the triangles in their combined
 * order. Each piece then gets its own compact vertex list.
 */
#include "interchange/level_objects.h"

#include <numeric>
#include <unordered_map>

#include "interchange/object_split.h"

namespace interchange {

CombinedMesh CombineMeshes(const SourceScene& scene) {
    CombinedMesh combined;
    for (const SourceMesh& mesh : scene.meshes) {
        // The vertices already present, counted before this mesh's are added. After a 24-vertex
        // mesh, index 3 of the next becomes 27.
        const auto offset = static_cast<uint32_t>(combined.positions.size() / 3);
        combined.firstTriangle.push_back(static_cast<uint32_t>(combined.indices.size() / 3));
        combined.positions.insert(combined.positions.end(), mesh.positions.begin(),
                                  mesh.positions.end());
        // Coordinates must stay parallel to the positions, two per vertex, since ObjectOf looks
        // both up by the same vertex number.
        combined.textureUVs.insert(combined.textureUVs.end(), mesh.textureUVs.begin(),
                                   mesh.textureUVs.end());
        for (uint32_t index : mesh.indices) combined.indices.push_back(offset + index);
    }
    // The closing total gives the last mesh an end too: meshes of 12 and 2 triangles give 0, 12,
    // 14.
    combined.firstTriangle.push_back(static_cast<uint32_t>(combined.indices.size() / 3));
    return combined;
}

namespace {

ObjectSpec ObjectOf(const ObjectPiece& piece, const CombinedMesh& combined,
                    const unwrap::UnwrapResult& unwrapped) {
    ObjectSpec object;
    std::unordered_map<uint32_t, uint16_t> local;  // unwrapped vertex -> object vertex
    for (uint32_t triangle : piece.triangles) {
        MeshFace face;
        for (int k = 0; k < 3; ++k) {
            const uint32_t corner = unwrapped.indices[3ull * triangle + k];
            // A corner seen first takes the next free number, which is also its place in
            // `object.vertices`; a repeat gets its old one, so corners 7, 9, 7 become 0, 1, 0. The
            // 16-bit number holds only while a piece has at most 65,536 distinct vertices.
            auto [at, added] = local.try_emplace(corner, static_cast<uint16_t>(local.size()));
            if (added) {
                const unwrap::UnwrapVertex& vertex = unwrapped.vertices[corner];
                // Position and texture coordinates come from the source vertex, the lightmap
                // coordinates from the unwrapped one.
                const float* p = &combined.positions[3ull * vertex.source];
                const float* uv = &combined.textureUVs[2ull * vertex.source];
                object.vertices.push_back({p[0], p[1], p[2], uv[0], uv[1]});
                object.lightmapUVs.push_back({vertex.u, vertex.v});
            }
            face.indices[k] = at->second;
        }
        object.faces.push_back(face);
    }
    return object;
}

}  // namespace

std::vector<ObjectSpec> BuildObjects(const SourceScene& scene, const CombinedMesh& combined,
                                     const unwrap::UnwrapResult& unwrapped,
                                     const std::vector<uint32_t>& textureOfMaterial,
                                     uint32_t firstLightmap, UniqueNames& names) {
    std::vector<ObjectSpec> objects;
    for (size_t m = 0; m < scene.meshes.size(); ++m) {
        std::vector<uint32_t> triangles(combined.firstTriangle[m + 1] - combined.firstTriangle[m]);
        std::iota(triangles.begin(), triangles.end(), combined.firstTriangle[m]);
        const std::vector<ObjectPiece> pieces =
            SplitIntoObjects(triangles, unwrapped.indices, unwrapped.trianglePage,
                             unwrapped.triangleChart);
        const std::string stem = PlainName(scene.meshes[m].name, kMaxLevelStemLength, "mesh");
        for (const ObjectPiece& piece : pieces) {
            ObjectSpec object = ObjectOf(piece, combined, unwrapped);
            // Pieces of one mesh share the stem, so Take numbers those after the first.
            object.name = names.Take(stem, "");
            object.textureIndex = textureOfMaterial[scene.meshes[m].material];
            object.lightmapIndex = firstLightmap + static_cast<uint32_t>(piece.page);
            objects.push_back(std::move(object));
        }
    }
    return objects;
}

}  // namespace interchange

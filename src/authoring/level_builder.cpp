/*
 * Turns the textures and objects collected by a LevelBuilder into a Level that owns copies of all
 * their data. Build first counts the objects of each group, then allocates the groups' arrays,
 * then fills them, so later changes to the builder don't reach a Level already built.
 */
#include "authoring/level_builder.h"

#include <algorithm>
#include <cstring>

namespace {

// Clearing first leaves zeros after a short name, so equal names give equal bytes when the level
// is written to a file.
void CopyName(LevelName& name, const std::string& text) {
    memset(&name, 0, sizeof name);
    memcpy(name.text, text.data(), std::min<size_t>(text.size(), kLevelNameBytes));
}

template <typename T>
std::unique_ptr<T[]> CopyArray(const std::vector<T>& values) {
    auto out = std::make_unique<T[]>(values.size());
    std::copy(values.begin(), values.end(), out.get());
    return out;
}

// Copies the shape into the mesh and settles its bounds: the smallest x, y and z, then the
// largest. Exactly six given values are taken as they are; with another count the box is computed.
void FillMesh(Mesh& mesh, const ObjectSpec& objectShape) {
    mesh.vertexCount = static_cast<uint32_t>(objectShape.vertices.size());
    mesh.vertices = CopyArray(objectShape.vertices);
    mesh.faceCount = static_cast<uint32_t>(objectShape.faces.size());
    mesh.faces = CopyArray(objectShape.faces);
    std::copy(std::begin(objectShape.matrix), std::end(objectShape.matrix), mesh.matrix);
    if (objectShape.bounds.size() == 6) {
        std::copy(objectShape.bounds.begin(), objectShape.bounds.end(), mesh.bounds);
        return;
    }
    // Vertices are row vectors, with the translation in m[12] to m[14]: an identity matrix whose
    // m[12] is 5 takes (1, 2, 3) to (6, 2, 3).
    const float* m = objectShape.matrix;
    for (size_t i = 0; i < objectShape.vertices.size(); ++i) {
        const MeshVertex& v = objectShape.vertices[i];
        const float p[3] = {v.x * m[0] + v.y * m[4] + v.z * m[8] + m[12],
                            v.x * m[1] + v.y * m[5] + v.z * m[9] + m[13],
                            v.x * m[2] + v.y * m[6] + v.z * m[10] + m[14]};
        for (int a = 0; a < 3; ++a) {
            // The first vertex starts the box, so the earlier contents of bounds don't count.
            // Without vertices the bounds stay untouched.
            mesh.bounds[a] = i == 0 ? p[a] : std::min(mesh.bounds[a], p[a]);
            mesh.bounds[a + 3] = i == 0 ? p[a] : std::max(mesh.bounds[a + 3], p[a]);
        }
    }
}

}  // namespace

Level LevelBuilder::Build() const {
    Level level{};
    level.textureCount = textureCount();
    level.textureNames = std::make_unique<LevelName[]>(textures_.size());
    for (size_t i = 0; i < textures_.size(); ++i) CopyName(level.textureNames[i], textures_[i]);

    // The group indexes the counts and arrays directly, so it must be below kObjectKindCount.
    for (const ObjectSpec& objectShape : objects_) level.objectCounts[objectShape.group]++;
    uint32_t filled[kObjectKindCount] = {};
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        level.objects[k] = std::make_unique<LevelObject[]>(level.objectCounts[k]);
    }
    for (const ObjectSpec& objectShape : objects_) {
        // The next free slot of the group: objects of groups 1, 2 and 1 take slots 0, 0 and 1.
        LevelObject& object = level.objects[objectShape.group][filled[objectShape.group]++];
        object.kind = objectShape.kind;
        CopyName(object.name, objectShape.name);
        const unsigned meshCount = MeshCountOfKind(objectShape.kind);
        object.meshes = std::make_unique<Mesh[]>(meshCount);
        // Each mesh of a kind with several gets the same geometry.
        for (unsigned m = 0; m < meshCount; ++m) FillMesh(object.meshes[m], objectShape);
        object.textureIndex = objectShape.textureIndex;
        object.reserved = objectShape.reserved;
        if (KindHasLightmap(objectShape.kind)) {
            object.lightmapIndex = objectShape.lightmapIndex;
            std::vector<LightmapUV> uvs = objectShape.lightmapUVs;
            // The level writer takes one UV per vertex from this array, so a short list is padded
            // and a long one cut.
            uvs.resize(objectShape.vertices.size());
            object.lightmapUVs = CopyArray(uvs);
        }
    }
    return level;
}

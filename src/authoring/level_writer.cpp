/*
 * Writes a Level to a binary file: the texture names, the object count of each group, then the
 * objects group by group. Each count goes out before the items it counts. The steps don't check
 * for errors themselves; the Writer remembers the first failure and Finish reports it at the end.
 */
#include "authoring/level_writer.h"

#include <cstdio>

namespace {

// Owns the open file. After a failed open or write ok_ stays false and later writes are skipped,
// so callers need to test only Finish.
class Writer {
public:
    explicit Writer(const char* path) : file_(fopen(path, "wb")), ok_(file_ != nullptr) {}
    ~Writer() {
        if (file_) fclose(file_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Bytes(const void* data, size_t size) {
        // fwrite returns 0 for an empty block, which would pass for a failure, so empty arrays are
        // skipped.
        if (ok_ && size) ok_ = fwrite(data, size, 1, file_) == 1;
    }
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof value);
    }
    bool Finish() {
        if (!file_) return false;
        // Closing comes first in the expression so that it happens even after a failed write. It
        // also flushes buffered data, so a full disk may show up only here.
        ok_ = (fclose(file_) == 0) && ok_;
        // Keeps the destructor from closing the file again.
        file_ = nullptr;
        return ok_;
    }

private:
    FILE* file_;
    bool ok_;
};

void WriteMesh(Writer& out, const Mesh& mesh) {
    out.Value(mesh.vertexCount);
    out.Bytes(mesh.vertices.get(), sizeof(MeshVertex) * mesh.vertexCount);
    out.Value(mesh.faceCount);
    out.Bytes(mesh.faces.get(), sizeof(MeshFace) * mesh.faceCount);
    out.Bytes(mesh.matrix, sizeof mesh.matrix);
    out.Bytes(mesh.bounds, sizeof mesh.bounds);
}

void WriteObject(Writer& out, const LevelObject& object) {
    out.Value(object.kind);
    out.Bytes(object.name.text, kLevelNameBytes);
    for (unsigned m = 0; m < MeshCountOfKind(object.kind); ++m) WriteMesh(out, object.meshes[m]);
    out.Value(object.textureIndex);
    out.Value(object.reserved);
    if (KindHasLightmap(object.kind)) {
        out.Value(object.lightmapIndex);
        // The UV count isn't stored; it is the vertex count of the first mesh.
        out.Bytes(object.lightmapUVs.get(), sizeof(LightmapUV) * object.meshes[0].vertexCount);
    }
}

}  // namespace

bool WriteLevelFile(const Level& level, const char* path) {
    Writer out(path);
    out.Value(level.textureCount);
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        out.Bytes(level.textureNames[i].text, kLevelNameBytes);
    }
    out.Bytes(level.objectCounts, sizeof level.objectCounts);
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        for (uint32_t i = 0; i < level.objectCounts[k]; ++i) WriteObject(out, level.objects[k][i]);
    }
    return out.Finish();
}

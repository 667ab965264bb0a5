/*
 * Loads a level file front to back: texture names, the object counts of all kinds, then the
 * objects kind by kind. ReadLevelFile calls ReadLevelObject for each record, which calls ReadMesh
 * for its meshes, all advancing the same FILE position, so the order of the reads is the file
 * format. A failure travels up as 0, and ReadLevelFile then closes the file and empties the level,
 * so a caller gets a complete level or an empty one. Face planes are not read here and stay null.
 */
#include "level/level_file.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "base/log.h"
#include "level/file_bytes.h"
#include "platform/regular_file.h"

namespace {

// ReadArray copies whole blocks of these records from the file, so padding or a new field would
// shift everything read after them.
static_assert(sizeof(MeshVertex) == 20 && sizeof(MeshFace) == 6 && sizeof(LightmapUV) == 8);

// A count taken from the file is only trusted when its records fit in the bytes left, so a
// damaged count can never cause a huge allocation.
bool CountFits(FILE* file, uint32_t count, uint32_t recordBytes) {
    // The product needs 64 bits: 214748365 vertices of 20 bytes make 4294967300, which would wrap
    // to 4 in 32 bits and pass.
    return static_cast<uint64_t>(count) * recordBytes <= BytesLeft(file);
}

template <typename T>
bool ReadValue(FILE* file, T& value) {
    return fread(&value, sizeof(T), 1, file) == 1;
}

bool ReadName(FILE* file, LevelName& name) {
    // The record has 51 bytes and the read fills 50, so the last one stays NUL even when a name
    // uses its full length.
    memset(&name, 0, sizeof name);
    return fread(name.text, kLevelNameBytes, 1, file) == 1;
}

// Allocates count zeroed records and reads them in one read; the records are laid out in
// memory exactly as in the file.
template <typename T>
bool ReadArray(FILE* file, uint32_t count, std::unique_ptr<T[]>& out) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!CountFits(file, count, sizeof(T))) return false;
    // A count of zero still yields a non-null pointer to an empty array, so null here means only
    // that memory ran out.
    out.reset(new (std::nothrow) T[count]());
    if (!out) return false;
    return count == 0 || fread(out.get(), sizeof(T), count, file) == count;
}

bool ReadTextureNames(FILE* file, Level& level) {
    if (!CountFits(file, level.textureCount, kLevelNameBytes)) return false;
    if (level.textureCount == 0) return true;
    level.textureNames.reset(new (std::nothrow) LevelName[level.textureCount]());
    if (!level.textureNames) return false;
    // Names are read one at a time because a LevelName takes 51 bytes in memory but 50 in the
    // file; the zero-filled array supplies the closing NUL.
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        if (fread(level.textureNames[i].text, kLevelNameBytes, 1, file) != 1) return false;
    }
    return true;
}

// The kind-1 objects are drawn and lit: their indices must point inside their tables.
bool CheckUsedObjects(const Level& level) {
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const LevelObject& object = level.objects[1][i];
        const Mesh& mesh = object.meshes[0];
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            for (uint16_t index : mesh.faces[f].indices) {
                // Indices run from 0 to vertexCount - 1, so a mesh without vertices passes only if
                // it has no faces either.
                if (index >= mesh.vertexCount) {
                    LogMessage("Object %s: face %u uses vertex %u of %u\n", object.name.text, f,
                               index, mesh.vertexCount);
                    return false;
                }
            }
        }
        if (object.textureIndex >= level.textureCount) {
            LogMessage("Object %s: texture index %u, but only %u textures\n", object.name.text,
                       object.textureIndex, level.textureCount);
            return false;
        }
        // Lightmaps are entries of the same texture table, hence the same limit.
        if (KindHasLightmap(object.kind) && object.lightmapIndex >= level.textureCount) {
            LogMessage("Object %s: lightmap index %u, but only %u textures\n", object.name.text,
                       object.lightmapIndex, level.textureCount);
            return false;
        }
    }
    return true;
}

}  // namespace

int ReadMesh(Mesh& mesh, FILE* file) {
    ReleaseMesh(mesh);
    // The chain follows the file and stops at the first failed read; each count has to be known
    // before the array it sizes.
    bool ok = ReadValue(file, mesh.vertexCount) &&
              ReadArray(file, mesh.vertexCount, mesh.vertices) && ReadValue(file, mesh.faceCount) &&
              ReadArray(file, mesh.faceCount, mesh.faces) &&
              fread(mesh.matrix, sizeof mesh.matrix, 1, file) == 1 &&
              fread(mesh.bounds, sizeof mesh.bounds, 1, file) == 1;
    if (!ok) {
        LogMessage("Failed reading i/p file\n");
        ReleaseMesh(mesh);
        return 0;
    }
    return 1;
}

int ReadLevelObject(LevelObject& object, FILE* file) {
    ReleaseLevelObject(object);
    // ReleaseLevelObject leaves a record without meshes untouched, so this assignment clears what
    // such a record may still hold.
    object = LevelObject{};
    auto failRead = [&] {
        LogMessage("Failed reading i/p file\n");
        LogMessage("\n");
        ReleaseLevelObject(object);
        return 0;
    };
    if (!ReadValue(file, object.kind) || !ReadName(file, object.name)) return failRead();
    LogMessage("Reading KQ object %s\n", object.name.text);

    unsigned meshCount = MeshCountOfKind(object.kind);
    // Zero-filled meshes let ReadMesh release them first without freeing a stray pointer.
    object.meshes.reset(new (std::nothrow) Mesh[meshCount]());
    if (!object.meshes) return failRead();
    for (unsigned m = 0; m < meshCount; ++m) {
        // ReadMesh has already logged the failure, so only the blank line that ends this object's
        // log is added.
        if (!ReadMesh(object.meshes[m], file)) {
            LogMessage("\n");
            ReleaseLevelObject(object);
            return 0;
        }
    }
    if (!ReadValue(file, object.textureIndex) || !ReadValue(file, object.reserved)) {
        return failRead();
    }
    if (KindHasLightmap(object.kind)) {
        // The UV array has no count of its own in the file; it takes the first mesh's vertex
        // count, so the meshes must be read before it.
        if (!ReadValue(file, object.lightmapIndex) ||
            !ReadArray(file, object.meshes[0].vertexCount, object.lightmapUVs)) {
            return failRead();
        }
    }
    LogMessage("\n");
    return 1;
}

int ReadLevelFile(Level& level, const char* path) {
    ReleaseLevel(level);
    LogMessage("Reading file %s\n", path);
    FILE* file = platform::OpenRegularFile(path);
    if (!file) {
        LogMessage("Failed reading i/p file\n");
        return 0;
    }
    // Used directly where the failing step has logged its own message; failRead adds the general
    // one first.
    auto fail = [&] {
        fclose(file);
        ReleaseLevel(level);
        return 0;
    };
    auto failRead = [&] {
        LogMessage("Failed reading i/p file\n");
        return fail();
    };

    if (!ReadValue(file, level.textureCount)) return failRead();
    LogMessage("%u textures\n", level.textureCount);
    if (!ReadTextureNames(file, level)) return failRead();
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        LogMessage("Tx %u: %s\n", i, level.textureNames[i].text);
    }
    // The counts of all kinds stand together ahead of the first object, so they are read in a loop
    // of their own.
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        if (!ReadValue(file, level.objectCounts[k])) return failRead();
        LogMessage("Obj type %u: %u objects\n", k, level.objectCounts[k]);
    }
    // The smallest object record is a kind-0 record with an empty mesh: 62 + 96 bytes.
    constexpr uint32_t kSmallestObjectBytes = 62 + 96;
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        uint32_t count = level.objectCounts[k];
        // The 62 bytes are kind 4, name 50, texture index 4 and reserved 4; the 96 are two counts
        // of 4, the matrix 64 and the bounds 24. With 1580 bytes left, at most 10 objects are
        // accepted.
        if (!CountFits(file, count, kSmallestObjectBytes)) return failRead();
        if (count == 0) continue;
        level.objects[k].reset(new (std::nothrow) LevelObject[count]());
        if (!level.objects[k]) return failRead();
        for (uint32_t i = 0; i < count; ++i) {
            if (!ReadLevelObject(level.objects[k][i], file)) return fail();
        }
    }
    // Indices are checked only after everything is read, and a bad one rejects the whole level.
    if (!CheckUsedObjects(level)) return fail();
    fclose(file);
    return 1;
}

void ReleaseMesh(Mesh& mesh) {
    // Assigning an empty record frees the old arrays through their unique_ptrs and zeroes the
    // counts with them, so no count outlives its array.
    mesh = Mesh{};
}

void ReleaseLevelObject(LevelObject& object) {
    if (!object.meshes) return;
    object = LevelObject{};
}

void ReleaseLevel(Level& level) {
    // Objects own their meshes and UVs, so dropping the object arrays frees the whole tree;
    // pointers into the level are invalid afterwards.
    level = Level{};
}

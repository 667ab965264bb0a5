#pragma once

#include <cstdint>
#include <memory>

#include "level/face_plane.h"

// In-memory records of a level file. Every owned array is allocated zero-filled; a record
// whose arrays are empty and counts zero is an empty record.

constexpr unsigned kObjectKindCount = 5;
constexpr unsigned kLevelNameBytes = 50;  // names in the file take 50 bytes

// A name of at most 50 characters, always NUL-terminated in memory.
struct LevelName {
    char text[kLevelNameBytes + 1];
};

struct MeshVertex {
    float x = 0, y = 0, z = 0, u = 0, v = 0;
};

struct MeshFace {
    uint16_t indices[3];
};

struct LightmapUV {
    float u = 0, v = 0;
};

struct Mesh {
    uint32_t vertexCount;
    std::unique_ptr<MeshVertex[]> vertices;
    uint32_t faceCount;
    std::unique_ptr<MeshFace[]> faces;
    float matrix[16];
    float bounds[6];                          // min x, y, z, max x, y, z in world space
    std::unique_ptr<FacePlane[]> facePlanes;  // one per face, kind-1 meshes only
};

struct LevelObject {
    uint32_t kind;
    LevelName name;
    std::unique_ptr<Mesh[]> meshes;  // one, or two for kinds 2 and 3
    uint32_t textureIndex;
    uint32_t reserved;
    uint32_t lightmapIndex;
    std::unique_ptr<LightmapUV[]> lightmapUVs;  // one per vertex of the first mesh
};

struct Level {
    uint32_t textureCount;
    std::unique_ptr<LevelName[]> textureNames;
    uint32_t objectCounts[kObjectKindCount];
    std::unique_ptr<LevelObject[]> objects[kObjectKindCount];
};

// Layout facts shared by the reader and the writer.
unsigned MeshCountOfKind(uint32_t kind);
bool KindHasLightmap(uint32_t kind);

// The one level of the run.
Level& TheLevel();

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace interchange {

// What the importer takes from a Quake 3 map (".bsp", magic "IBSP", version 46): the entity
// text, the shaders faces name, the vertices, the triangle lists and the faces of the world
// model. Coordinates stay as the map has them: z up, right-handed, in map units (a player
// stands 56 units tall).
struct Quake3Shader {
    std::string name;        // e.g. "textures/base_wall/concrete", without an extension
    uint32_t surfaceFlags = 0;
};

struct Quake3Vertex {
    float position[3];
    float textureUV[2];   // t runs down the picture
    float lightmapUV[2];  // in the face's lightmap page
    float normal[3];      // towards the visible side
};

enum class Quake3FaceType : int32_t { Polygon = 1, Patch = 2, Mesh = 3, Billboard = 4 };

struct Quake3Face {
    uint32_t shader = 0;
    Quake3FaceType type = Quake3FaceType::Polygon;
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstMeshVertex = 0, meshVertexCount = 0;  // polygons and meshes
    uint32_t patchWidth = 0, patchHeight = 0;           // patches: control points per side
    int32_t lightmap = -1;  // its page of the map's lightmaps; -1: lit by its vertices
};

struct Quake3Map {
    std::string entities;
    std::vector<Quake3Shader> shaders;
    std::vector<Quake3Vertex> vertices;
    std::vector<uint32_t> meshVertices;  // relative to a face's first vertex
    std::vector<Quake3Face> faces;       // the world model's faces, billboards left out
    uint32_t lightmapPages = 0;          // in the map, each kQuake3LightmapSide square
};

// Surface flags of a shader whose faces are never drawn.
constexpr uint32_t kQuake3SurfaceSky = 0x4;
constexpr uint32_t kQuake3SurfaceNoDraw = 0x80;

constexpr int kQuake3LightmapSide = 128;

// Patches may have at most this many control points a side; the map compiler writes far fewer.
constexpr uint32_t kMaxQuake3PatchSide = 129;

// Whether the bytes start with a Quake 3 map's magic (of any version).
bool HasQuake3MapMagic(const std::vector<uint8_t>& bytes);

// Reads the map from its file's bytes. Every lump must lie inside the file and hold whole
// records; every face's shader, vertices and triangle corners must lie inside their lumps and
// its patch size must be odd and at least 3. Returns false with a one-line reason otherwise.
bool ReadQuake3Map(const std::vector<uint8_t>& bytes, Quake3Map& map, std::string& error);

}  // namespace interchange

/*
 * Builds a Quake 3 map in memory, along with the pictures and the shader script that its surfaces
 * name, and packs such entries into a zip. RoomMap lays out the rooms, whose quads and patches
 * append raw records to one shared Lumps; its running counts tell each new face where its vertices
 * start. The finished strings are then joined behind a directory of offsets and lengths. Numbers
 * go out in the host's byte order, so the host must be little-endian for the map to be valid.
 */
#include "quake3_map_fixture.h"

#include <zip.h>

#include <cstdint>
#include <cstring>

namespace quake3_fixture {

namespace {

constexpr int kLumps = 17;
constexpr int kEntityLump = 0, kShaderLump = 1, kModelLump = 7, kVertexLump = 10;
// The values are indices into the shader lump, so RoomMap must write its shader records in this
// order.
enum Shader : int32_t { kWall, kFancy, kBump, kSky, kLamp };

template <typename T>
void Put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutShader(std::string& out, const char* name, int32_t flags) {
    char field[64] = {};
    // Stops one byte short of the field, so a long name is cut to 63 characters and still ends in
    // a zero.
    strncpy(field, name, sizeof field - 1);
    out.append(field, sizeof field);
    Put(out, flags);
    Put<int32_t>(out, 0);
}

void PutVertex(std::string& out, const float p[3], float s, float t, const float lightmap[2],
               const float n[3]) {
    for (int a = 0; a < 3; ++a) Put(out, p[a]);
    Put(out, s), Put(out, t), Put(out, lightmap[0]), Put(out, lightmap[1]);
    for (int a = 0; a < 3; ++a) Put(out, n[a]);
    Put<uint32_t>(out, 0xffffffff);
}

struct Lumps {
    std::string shaders, vertices, meshVertices, faces;
    int32_t vertexCount = 0, meshVertexCount = 0, faceCount = 0;

    // A record is 104 bytes: 32 of head, 64 of zeros, 8 of size. The vertex and mesh vertex counts
    // are left alone, so callers advance them after the call.
    void Face(Shader shader, int32_t type, int32_t firstVertex, int32_t vertices,
              int32_t firstMesh, int32_t meshes, int32_t lightmap, int32_t width = 0,
              int32_t height = 0) {
        const int32_t head[8] = {shader, -1, type, firstVertex, vertices, firstMesh, meshes,
                                 lightmap};
        for (int32_t v : head) Put(faces, v);
        faces.append(96 - 32, '\0');  // lightmap place, origin, axes and normal unused
        Put(faces, width), Put(faces, height);
        ++faceCount;
    }
    // A quad around `centre` spanning +-u and +-v, seen from the side `normal` points to; the
    // map winds its visible side clockwise: (b - a) x (c - a) points away from the viewer.
    void Quad(Shader shader, const float centre[3], const float u[3], const float v[3],
              const float normal[3]) {
        const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        const float cross[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
        // Corners taken in table order turn along u x v, so when that points to the viewer they
        // must be walked backwards. For the floor, u x v is (0, 0, 65536) and the normal (0, 0,
        // 1): reversed.
        const bool reverse = cross[0] * normal[0] + cross[1] * normal[1] + cross[2] * normal[2] > 0;
        // Patches count as faces too: in the first room the patch is face 6, so the lamp takes
        // cell 7. After 16 faces the cells are used again.
        const int cell = faceCount % kLightmapCells;
        for (int k = 0; k < 4; ++k) {
            const float* sign = signs[reverse ? 3 - k : k];
            float p[3];
            for (int a = 0; a < 3; ++a) p[a] = centre[a] + sign[0] * u[a] + sign[1] * v[a];
            // Face 5 lies in column 1, row 1: its s and t both run from 0.25 to 0.475.
            const float lightmap[2] = {kLightmapCell * (cell % 4) + kLightmapSpan * (sign[0] + 1) / 2,
                                       kLightmapCell * (cell / 4) + kLightmapSpan * (sign[1] + 1) / 2};
            PutVertex(vertices, p, (sign[0] + 1) / 2, (sign[1] + 1) / 2, lightmap, normal);
        }
        // Indices count from the face's own first vertex, so they are the same for each quad.
        for (int32_t index : {0, 1, 2, 0, 2, 3}) Put(meshVertices, index);
        Face(shader, 1, vertexCount, 4, meshVertexCount, 6, 0);
        vertexCount += 4;
        meshVertexCount += 6;
    }
    // A 3 x 3 patch on the floor, its middle row raised by 64: bulge 32, 4 segments one way.
    void Patch(float x, float floor) {
        const float up[3] = {0, 0, 1};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                // On the curve the middle control row has weight 1/2 half way along, so its 64
                // units lift the surface by 32. The extra 1 keeps the patch's edges off the floor
                // quad.
                const float p[3] = {x - 64 + 64.f * col, -64 + 64.f * row,
                                    floor + 1 + (row == 1 ? 64.f : 0.f)};
                const float lightmap[2] = {0.5f * col, 0.5f * row};  // unused: no page
                PutVertex(vertices, p, col / 2.f, row / 2.f, lightmap, up);
            }
        }
        Face(kBump, 2, vertexCount, 9, 0, 0, -1, 3, 3);
        vertexCount += 9;
    }
};

void Room(Lumps& lumps, float x) {
    const float half = 256, height = 128;
    struct Side { float centre[3], u[3], v[3], normal[3]; Shader shader; };
    const Side sides[6] = {
        {{x, 0, -height}, {half, 0, 0}, {0, half, 0}, {0, 0, 1}, kFancy},
        {{x, 0, height}, {half, 0, 0}, {0, half, 0}, {0, 0, -1}, kWall},
        {{x - half, 0, 0}, {0, half, 0}, {0, 0, height}, {1, 0, 0}, kWall},
        {{x + half, 0, 0}, {0, half, 0}, {0, 0, height}, {-1, 0, 0}, kWall},
        {{x, -half, 0}, {half, 0, 0}, {0, 0, height}, {0, 1, 0}, kWall},
        {{x, half, 0}, {half, 0, 0}, {0, 0, height}, {0, -1, 0}, kWall},
    };
    for (const Side& side : sides) lumps.Quad(side.shader, side.centre, side.u, side.v, side.normal);
    lumps.Patch(x, -height);
    const float lampCentre[3] = {x, 0, height - 1}, lampU[3] = {32, 0, 0}, lampV[3] = {0, 32, 0},
                down[3] = {0, 0, -1};
    lumps.Quad(kLamp, lampCentre, lampU, lampV, down);
}

std::string Tga(int side, uint8_t red, uint8_t green, uint8_t blue) {
    std::string tga(18, '\0');
    tga[2] = 2;  // uncompressed true colour
    // Only the low bytes of width and height are set, so `side` must stay below 256.
    tga[12] = static_cast<char>(side), tga[14] = static_cast<char>(side);
    tga[16] = 24;
    for (int i = 0; i < side * side; ++i) {
        tga.push_back(static_cast<char>(blue));
        tga.push_back(static_cast<char>(green));
        tga.push_back(static_cast<char>(red));
    }
    return tga;
}

}  // namespace

std::string RoomMap(int rooms) {
    Lumps lumps;
    PutShader(lumps.shaders, "textures/test/wall", 0);
    PutShader(lumps.shaders, "textures/test/fancy", 0);
    PutShader(lumps.shaders, "textures/test/bump", 0);
    PutShader(lumps.shaders, "textures/test/sky", 0x4);
    PutShader(lumps.shaders, "textures/test/lamp", 0);
    std::string entities = "{\n\"classname\" \"worldspawn\"\n}\n";
    for (int r = 0; r < rooms; ++r) {
        const float x = 512.f * r;
        Room(lumps, x);
        entities += "{\n\"classname\" \"light\"\n\"origin\" \"" + std::to_string(x) +
                    " 0 64\"\n\"light\" \"300\"\n\"_color\" \"1 0.5 0.25\"\n}\n";
    }
    entities += "// the start\n{\n\"classname\" \"info_player_deathmatch\"\n"
                "\"origin\" \"0 -128 -104\"\n\"angle\" \"90\"\n}\n";
    // Added after the rooms, so room r keeps its faces at 8 * r to 8 * r + 7.
    const float skyCentre[3] = {0, 0, 200}, u[3] = {256, 0, 0}, v[3] = {0, 256, 0},
                down[3] = {0, 0, -1};
    lumps.Quad(kSky, skyCentre, u, v, down);

    std::string model;
    for (int k = 0; k < 6; ++k) Put(model, 0.f);
    // The model claims the faces from 0 on, so it is built once the last quad has been counted.
    for (int32_t field : {0, lumps.faceCount, 0, 0}) Put(model, field);

    // Lumps not filled below stay empty but still get a directory entry of length 0.
    std::string lump[kLumps];
    lump[kEntityLump] = entities + '\0';
    lump[kShaderLump] = lumps.shaders;
    lump[kModelLump] = model;
    lump[kVertexLump] = lumps.vertices;
    lump[kMeshVertexLump] = lumps.meshVertices;
    lump[kFaceLump] = lumps.faces;
    lump[kLightmapLump] = std::string(128 * 128 * 3, '\0');
    std::string map = "IBSP";
    Put<int32_t>(map, 46);
    // Data starts behind the 8-byte head and 17 entries of 8 bytes, at 144.
    int32_t offset = 8 + 8 * kLumps;
    for (const std::string& bytes : lump) {
        Put(map, offset), Put(map, static_cast<int32_t>(bytes.size()));
        offset += static_cast<int32_t>(bytes.size());
    }
    for (const std::string& bytes : lump) map += bytes;
    return map;
}

Files RoomPictures() {
    return {{"textures/test/wall.tga", Tga(16, 200, 100, 50)},
            {"textures/test/stone.tga", Tga(16, 40, 80, 160)},
            {"textures/test/lamp.tga", Tga(16, 250, 250, 125)}};
}

Files RoomScripts() {
    return {{"scripts/test.shader",
             "// the floor\ntextures/test/fancy\n{\n\tqer_editorimage textures/test/wall.tga\n"
             "\t{\n\t\tmap $lightmap\n\t}\n\t{\n\t\tmap textures/test/stone.jpg\n"
             "\t\tblendFunc filter\n\t}\n}\n"
             "textures/test/lamp\n{\n\tq3map_surfacelight 3000\n\t{\n\t\tmap $lightmap\n\t}\n"
             "\t{\n\t\tmap textures/test/lamp.tga\n\t}\n}\n"}};
}

bool WritePackage(const std::filesystem::path& path, const Files& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return false;
    bool ok = true;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // libzip takes over the source only when the add succeeds; until then it is ours to
            // free. A failed entry does not stop the others.
            if (source) zip_source_free(source);
            ok = false;
        }
    }
    // The buffers are read when the archive is written, here.
    return zip_close(archive) == 0 && ok;
}

}  // namespace quake3_fixture

/*
 * Makes small scene sources for the import tests: a box and a flat grid as OBJ, a matching
 * material file, a PNG, and files that break the reader. Apart from WriteSolidPng, which writes to
 * disk, the functions return the file's bytes for the caller to store, and they share no state.
 * BoxObj and PaintMtl fit together through the material name "paint". The stb implementation is
 * compiled here, so no other source linked with this one may define it too.
 */
#include "scene_fixtures.h"

#include <cstdio>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "stored_zip.h"
#include "support/test_dir.h"

std::string BoxObj(const std::string& mtlName, float size) {
    std::string obj = mtlName.empty() ? "" : "mtllib " + mtlName + "\n";
    char line[96];
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of the corner number choose x, y and z. Corner 5 (binary 101) of a box
        // of size 3 is "v 3 0 3", and as OBJ counts from 1 it is vertex 6.
        snprintf(line, sizeof line, "v %g %g %g\n", (corner & 1) * size, (corner >> 1 & 1) * size,
                 (corner >> 2 & 1) * size);
        obj += line;
    }
    obj += "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl paint\n";
    // Counter-clockwise seen from outside.
    const int quads[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 5, 7, 3},
                             {2, 4, 8, 6}, {1, 2, 6, 5}, {3, 7, 8, 4}};
    for (const auto& q : quads) {
        // Splits the quad along its diagonal from q[0] to q[2]; the texture corners follow the
        // quad's corners in order.
        snprintf(line, sizeof line, "f %d/1 %d/2 %d/3\nf %d/1 %d/3 %d/4\n", q[0], q[1], q[2], q[0],
                 q[2], q[3]);
        obj += line;
    }
    return obj;
}

std::string PaintMtl(const std::string& kd, const std::string& texture) {
    std::string mtl = "newmtl paint\nKd " + kd + "\n";
    if (!texture.empty()) mtl += "map_Kd " + texture + "\n";
    return mtl;
}

void WriteSolidPng(const std::filesystem::path& path, int width, int height, uint8_t red,
                   uint8_t green, uint8_t blue) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {red, green, blue});
    stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3);
}

std::string GridObj(int columns, int rows) {
    std::string obj = "o grid\n";
    obj.reserve(static_cast<size_t>(columns + 1) * (rows + 1) * 60);
    char line[96];
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            snprintf(line, sizeof line, "v %d 0 %d\n", i, j);
            obj += line;
        }
    }
    const int stride = columns + 1;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // With 2 columns the stride is 3, so the first quad of row 1 has a = 4, b = 5, c = 8,
            // d = 7. Going a, d, c and a, c, b makes both triangles face up along y.
            const int a = j * stride + i + 1, b = a + 1, c = a + stride + 1, d = a + stride;
            snprintf(line, sizeof line, "f %d %d %d\nf %d %d %d\n", a, d, c, a, c, b);
            obj += line;
        }
    }
    return obj;
}

std::string NestedNodesGltf(int depth) {
    std::string nodes;
    nodes.reserve(static_cast<size_t>(depth) * 24);
    // Each node has the next as its one child and the last carries the mesh: depth 3 gives
    // children 1, children 2, mesh 0. A depth below 1 still gives that last node.
    for (int n = 0; n + 1 < depth; ++n) nodes += "{\"children\":[" + std::to_string(n + 1) + "]},";
    nodes += "{\"mesh\":0}";
    // One triangle: (0,0,0), (1,0,0), (0,1,0) as little-endian floats.
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[" + nodes + "],"
           "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0}}]}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":3,\"type\":\"VEC3\","
           "\"max\":[1,1,0],\"min\":[0,0,0]}],"
           "\"bufferViews\":[{\"buffer\":0,\"byteLength\":36}],"
           "\"buffers\":[{\"byteLength\":36,\"uri\":\"data:application/octet-stream;base64,"
           "AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAA\"}]}";
}

namespace {

// `faces` is the count put in the header; the text ends after the three vertices, so a promised
// face is always absent.
std::string TrianglePly(const std::string& faces) {
    return "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
           "property float z\nelement face " + faces +
           "\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n";
}

}  // namespace

std::string PlyWithoutItsFaces() { return TrianglePly("1"); }

std::string PlyPromisingEndlessFaces() { return TrianglePly("10000000"); }

std::string ThreeMfWithoutItsModel() {
    return StoredZip({
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types xmlns=\"http://schemas."
         "openxmlformats.org/package/2006/content-types\"><Default Extension=\"rels\" "
         "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/><Default "
         "Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-"
         "3dmodel+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"http://schemas."
         "openxmlformats.org/package/2006/relationships\"><Relationship Target=\"/3D/"
         "3dmodel.model\" Id=\"rel0\" Type=\"http://schemas.microsoft.com/3dmanufacturing/"
         "2013/01/3dmodel\"/></Relationships>"},
    });
}

// Vertex 2 takes its position from weight 2, the one that names joint 99999999; the other weights
// use joint 0, the only one.
std::string Md5MeshWithAStrayJoint() {
    return "MD5Version 10\ncommandline \"\"\nnumJoints 1\nnumMeshes 1\n"
           "joints {\n\t\"root\" -1 ( 0 0 0 ) ( 0 0 0 )\n}\n"
           "mesh {\n\tshader \"paint\"\n\tnumverts 3\n"
           "\tvert 0 ( 0 0 ) 0 1\n\tvert 1 ( 0 0 ) 1 1\n\tvert 2 ( 0 0 ) 2 1\n"
           "\tnumtris 1\n\ttri 0 0 1 2\n\tnumweights 3\n"
           "\tweight 0 0 1.0 ( 0 0 0 )\n\tweight 1 0 1.0 ( 1 0 0 )\n"
           "\tweight 2 99999999 1.0 ( 0 1 0 )\n}\n";
}

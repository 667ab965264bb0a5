/*
 * Writes one and the same cube, with a corner at the origin and edges of length side, as the text
 * of a glTF, an FBX or a Collada file. The three writers share the corner list and the triangle
 * table, so the files differ in how they encode the shape and in what they say about units: the
 * FBX and Collada writers take the unit as text, and the glTF writer takes none. Corner order ties
 * the pieces together, since the triangles refer to corners by their place in the list.
 */
#include "unit_scene_fixtures.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Corner c has x, y, z of bits 0, 1 and 2 of c.
float Coordinate(int corner, int axis, float side) { return (corner >> axis & 1) * side; }

// Two triangles a face, counter-clockwise seen from outside.
constexpr std::array<std::array<int, 3>, 12> kTriangles = {{{0, 2, 3}, {0, 3, 1}, {4, 5, 7},
                                                            {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                                            {2, 6, 7}, {2, 7, 3}, {0, 4, 6},
                                                            {0, 6, 2}, {1, 3, 7}, {1, 7, 5}}};

// Nine significant digits are enough for a float to read back as exactly the same value. The
// separator goes between numbers only, so an empty list gives an empty text.
std::string Numbers(const std::vector<float>& values, const char* separator) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) text += separator;
        char number[32];
        snprintf(number, sizeof number, "%.9g", values[i]);
        text += number;
    }
    return text;
}

// Gives 24 floats, x, y and z for each corner in turn. Corner 5 is binary 101, so it lies at
// (side, 0, side); kTriangles counts on this numbering.
std::vector<float> Corners(float side) {
    std::vector<float> corners;
    for (int corner = 0; corner < 8; ++corner) {
        for (int axis = 0; axis < 3; ++axis) corners.push_back(Coordinate(corner, axis, side));
    }
    return corners;
}

// Takes three bytes at a time into a 24-bit group and writes it as four digits of six bits. A last
// group of one byte gives two digits and "==", one of two bytes three digits and "=".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        uint32_t group = uint32_t{bytes[i]} << 16;
        if (left > 1) group |= uint32_t{bytes[i + 1]} << 8;
        if (left > 2) group |= bytes[i + 2];
        // n bytes make n + 1 digits; '=' fills the group of four.
        for (size_t digit = 0; digit < 4; ++digit) {
            text += digit <= left ? kDigits[group >> (18 - 6 * digit) & 63] : '=';
        }
    }
    return text;
}

}  // namespace

// The buffer holds 24 floats, 96 bytes, followed by 36 two-byte indices, 72 bytes. The views in
// the JSON state these sizes as fixed numbers, so they have to change along with the corners or
// triangles.
std::string BoxGltf(float side) {
    const std::vector<float> corners = Corners(side);
    std::vector<uint8_t> buffer(corners.size() * sizeof(float));
    // Copies the floats in the machine's own byte order, which has to be little-endian to suit
    // glTF; the indices below are split by hand, low byte first.
    memcpy(buffer.data(), corners.data(), buffer.size());
    for (const auto& triangle : kTriangles) {
        for (int corner : triangle) {
            const uint16_t index = static_cast<uint16_t>(corner);
            buffer.push_back(static_cast<uint8_t>(index & 0xff));
            buffer.push_back(static_cast<uint8_t>(index >> 8));
        }
    }
    const std::string size = std::to_string(buffer.size());
    // Serves as the accessor's "max" beside a "min" of zero, which is right as long as side is not
    // negative.
    const std::string far = Numbers({side, side, side}, ",");
    return "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],"
           "\"nodes\":[{\"mesh\":0}],"
           "\"meshes\":[{\"primitives\":[{\"attributes\":{\"POSITION\":0},\"indices\":1}]}],"
           "\"accessors\":[{\"bufferView\":0,\"componentType\":5126,\"count\":8,\"type\":\"VEC3\","
           "\"min\":[0,0,0],\"max\":[" + far + "]},"
           "{\"bufferView\":1,\"componentType\":5123,\"count\":36,\"type\":\"SCALAR\"}],"
           "\"bufferViews\":[{\"buffer\":0,\"byteLength\":96},"
           "{\"buffer\":0,\"byteOffset\":96,\"byteLength\":72}],"
           "\"buffers\":[{\"byteLength\":" + size +
           ",\"uri\":\"data:application/octet-stream;base64," + Base64(buffer) + "\"}]}";
}

// The unit factor is pasted in as given, so a caller controls its exact spelling.
std::string BoxFbx(const std::string& unitScaleFactor, float side) {
    std::string indices;
    // The first triangle, 0, 2, 3, becomes "0,2,-4"; the negative number is what ends the polygon.
    // Twelve triangles give the 36 numbers announced below.
    for (const auto& triangle : kTriangles) {
        // The last corner of a polygon is written as -(index + 1).
        indices += (indices.empty() ? "" : ",") + std::to_string(triangle[0]) + "," +
                   std::to_string(triangle[1]) + "," + std::to_string(-triangle[2] - 1);
    }
    // An empty factor leaves the whole property out, which makes a file that states no unit, as
    // opposed to one that states a default.
    const std::string unit =
        unitScaleFactor.empty()
            ? ""
            : "\t\tP: \"UnitScaleFactor\", \"double\", \"Number\", \"\"," + unitScaleFactor + "\n";
    // The connections at the end hang geometry 1000 on model 2000 and the model on the root, 0, so
    // the ids there must match those of the objects.
    return "; FBX 7.4.0 project file\n"
           "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7400\n}\n"
           "GlobalSettings:  {\n\tVersion: 1000\n\tProperties70:  {\n" + unit + "\t}\n}\n"
           "Objects:  {\n"
           "\tGeometry: 1000, \"Geometry::box\", \"Mesh\" {\n"
           "\t\tVertices: *24 {\n\t\t\ta: " + Numbers(Corners(side), ",") + "\n\t\t}\n"
           "\t\tPolygonVertexIndex: *36 {\n\t\t\ta: " + indices + "\n\t\t}\n"
           "\t\tGeometryVersion: 124\n\t}\n"
           "\tModel: 2000, \"Model::box\", \"Mesh\" {\n\t\tVersion: 232\n\t}\n"
           "}\n"
           "Connections:  {\n\tC: \"OO\",1000,2000\n\tC: \"OO\",2000,0\n}\n";
}

// Positions are the only input of the triangles, so each corner is a single index in the list. As
// in the FBX, an empty unit leaves its element out altogether.
std::string BoxCollada(const std::string& metresPerUnit, float side) {
    std::string triangles;
    for (const auto& triangle : kTriangles) {
        for (int corner : triangle) triangles += std::to_string(corner) + " ";
    }
    const std::string unit =
        metresPerUnit.empty() ? "" : "<unit meter=\"" + metresPerUnit + "\" name=\"unit\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
           "<asset>" + unit + "<up_axis>Y_UP</up_axis></asset>\n"
           "<library_geometries><geometry id=\"box\" name=\"box\"><mesh>\n"
           "<source id=\"box-positions\"><float_array id=\"box-array\" count=\"24\">" +
           Numbers(Corners(side), " ") +
           "</float_array><technique_common><accessor source=\"#box-array\" count=\"8\" "
           "stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
           "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n"
           "<vertices id=\"box-vertices\"><input semantic=\"POSITION\" "
           "source=\"#box-positions\"/></vertices>\n"
           "<triangles count=\"12\"><input semantic=\"VERTEX\" source=\"#box-vertices\" "
           "offset=\"0\"/><p>" + triangles + "</p></triangles>\n"
           "</mesh></geometry></library_geometries>\n"
           "<library_visual_scenes><visual_scene id=\"scene\"><node id=\"box-node\" "
           "name=\"box\"><instance_geometry url=\"#box\"/></node></visual_scene>"
           "</library_visual_scenes>\n"
           "<scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n";
}

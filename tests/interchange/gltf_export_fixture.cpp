/*
 * Builds the small level that the export tests read, and gives the values they expect back from
 * it. Both come from the same two objects, so a change to a quad moves the written files and the
 * expected triangles and coordinates together. Writing goes through the level builder first and
 * then replaces the pictures with patterned or grey ones. Expected positions are in level space
 * and rounded to whole numbers, so that results read from an exported file can be compared
 * exactly.
 */
#include "gltf_export_fixture.h"

#include <algorithm>
#include <cmath>

#include "level/image_writer.h"
#include "authoring/level_builder.h"
#include "support/level_files.h"
#include "support/lit_level.h"

namespace {

namespace fs = std::filesystem;

// The two quads share a lightmap page without overlapping: near's u is squeezed into 0 to 0.5, and
// far's into 0.5 to 1.
std::vector<ObjectSpec> FixtureObjects() {
    ObjectSpec near = LightmapQuad(0, 0, 4, 4, 1, 1);
    near.name = "near";
    for (LightmapUV& uv : near.lightmapUVs) uv.u *= 0.5f;
    for (MeshVertex& v : near.vertices) v.u *= 2;  // wraps the base texture twice
    ObjectSpec far = LightmapQuad(0, 0, 2, 2, 0, 1);
    far.name = "far";
    for (LightmapUV& uv : far.lightmapUVs) uv.u = 0.5f + uv.u * 0.5f;
    // Elements 12 to 14 are the translation. FixtureTriangles and FixtureLightmapUVs add only
    // these three, so a rotation or scale put into a matrix here would make their results wrong.
    far.matrix[12] = 10, far.matrix[13] = 0.5f, far.matrix[14] = 3;
    return {near, far};
}

// A grey of 0 means "use the pattern", so a plain black picture cannot be asked for.
void WritePicture(const fs::path& path, uint32_t side, bool lightmap, uint8_t grey) {
    ImagePixels image = MakeImage(side, side);
    for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
            const std::array<uint8_t, 3> rgb = PatternColour(lightmap, x, y);
            uint8_t* bgr = PixelAt(image, x, y);
            // The picture stores blue first, so the pattern's colour is read backwards: c = 0
            // takes rgb[2].
            for (int c = 0; c < 3; ++c) bgr[c] = grey ? grey : rgb[2 - c];
        }
    }
    WriteBmp24(path.c_str(), image);
}

}  // namespace

// Red tells the column, green the row and blue the picture. For the 8-texel lightmap the largest
// values are 20 + 25 * 7 = 195 and 30 + 27 * 7 = 219; from column 10 or row 9 on the values would
// pass 255 and wrap.
std::array<uint8_t, 3> PatternColour(bool lightmap, uint32_t x, uint32_t y) {
    return {static_cast<uint8_t>(20 + 25 * x), static_cast<uint8_t>(30 + 27 * y),
            static_cast<uint8_t>(lightmap ? 200 : 90)};
}

namespace {

void WriteFixtureFiles(const fs::path& folder, const std::vector<LightFileRecord>& lights,
                       uint8_t baseGrey, uint8_t lightGrey) {
    LevelBuilder builder;
    builder.AddTexture("Pics\\Base.BMP");
    builder.AddTexture("level_lm.bmp");
    for (const ObjectSpec& object : FixtureObjects()) builder.AddObject(object);
    const uint8_t ambient[3] = {10, 10, 10};
    // The sides are listed in the order in which the textures were added.
    WriteLevelFiles(folder.c_str(), "level", builder, {kFixtureBaseSide, kFixtureLightmapSide},
                    lights, ambient);
    // The file under the stored name goes, and the picture is put at pics/base.bmp. An export then
    // finds it only by treating the backslash as a separator and ignoring case.
    fs::remove(folder / "Pics\\Base.BMP");
    fs::create_directories(folder / "pics");
    WritePicture(folder / "pics/base.bmp", kFixtureBaseSide, false, baseGrey);
    WritePicture(folder / "level_lm.bmp", kFixtureLightmapSide, true, lightGrey);
}

}  // namespace

void WriteExportFixture(const fs::path& folder, uint8_t baseGrey, uint8_t lightGrey) {
    // The lights differ in position, colour and range, so a test can tell which one was exported.
    // Colours are blue first: {255, 128, 0} is red 0, green 128, blue 255.
    const float staticAt[3] = {2, 2, 6}, dynamicAt[3] = {1, 3, 5};
    const uint8_t white[3] = {255, 255, 255}, blueish[3] = {255, 128, 0};
    WriteFixtureFiles(folder,
                      {LightRecord(staticAt, white, 20, FalloffLinear, 1, 0),
                       LightRecord(dynamicAt, blueish, 12, FalloffLinear, 1, 1)},
                      baseGrey, lightGrey);
}

void WriteExportFixture(const fs::path& folder, const std::vector<LightFileRecord>& lights) {
    WriteFixtureFiles(folder, lights, 0, 0);
}

// Keeps four decimals as a whole number, so 0.5 becomes 5000 and small float errors disappear
// before values are compared or sorted.
long long Rounded(double value) { return std::llround(value * 1e4); }

Triangle CanonicalTriangle(std::array<std::array<double, 5>, 3> corners) {
    Triangle triangle;
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 5; ++i) triangle[k][i] = Rounded(corners[k][i]);
    }
    // Rotating keeps the corners' cyclic order: B, C, A becomes A, B, C, while the reversed A, C,
    // B stays as it is. A flipped triangle therefore still compares as different.
    std::rotate(triangle.begin(), std::min_element(triangle.begin(), triangle.end()),
                triangle.end());
    return triangle;
}

std::vector<Triangle> FixtureTriangles() {
    std::vector<Triangle> triangles;
    for (const ObjectSpec& object : FixtureObjects()) {
        for (const MeshFace& face : object.faces) {
            std::array<std::array<double, 5>, 3> corners;
            for (int k = 0; k < 3; ++k) {
                const MeshVertex& v = object.vertices[face.indices[k]];
                corners[k] = {v.x + object.matrix[12], v.y + object.matrix[13],
                              v.z + object.matrix[14], v.u, v.v};
            }
            triangles.push_back(CanonicalTriangle(corners));
        }
    }
    // Sorted so that the order in which an exporter writes its triangles does not matter; the
    // other side of the comparison must be sorted as well.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

// The position serves as the key for finding a vertex, which works because no two vertices of the
// fixture share one. The lightmap coordinates stay unrounded for the test to compare as floats.
std::vector<std::pair<std::array<long long, 3>, std::array<float, 2>>> FixtureLightmapUVs() {
    std::vector<std::pair<std::array<long long, 3>, std::array<float, 2>>> uvs;
    for (const ObjectSpec& object : FixtureObjects()) {
        for (size_t i = 0; i < object.vertices.size(); ++i) {
            const MeshVertex& v = object.vertices[i];
            uvs.push_back({{Rounded(v.x + object.matrix[12]), Rounded(v.y + object.matrix[13]),
                            Rounded(v.z + object.matrix[14])},
                           {object.lightmapUVs[i].u, object.lightmapUVs[i].v}});
        }
    }
    return uvs;
}

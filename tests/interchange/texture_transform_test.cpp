// A glTF base texture's KHR_texture_transform moves the level's texture coordinates as it
// moves the source's; a transform the import cannot apply is named.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "imported_level.h"
#include "level/level_file.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

// A unit quad in the source's x-z plane whose texture coordinates are its x and z, with the
// base texture's transform `transform` (JSON, empty for none); its buffer goes to quad.bin.
std::string QuadGltf(const std::string& transform) {
    // The array sizes are repeated as fixed numbers in the JSON below: 12 floats are 48 bytes, 8
    // floats are 32 and 6 indices are 12, which gives the views at offsets 0, 48 and 80 and the
    // buffer length of 92. A change to one of these arrays has to be made there too.
    const float positions[] = {0, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1};
    const float uvs[] = {0, 0, 1, 0, 1, 1, 0, 1};
    // Both triangles are wound to face up along +y: for 0, 2, 1 the edges (1, 0, 1) and (1, 0, 0)
    // have the cross product (0, 1, 0).
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
    std::string bin(reinterpret_cast<const char*>(positions), sizeof positions);
    bin.append(reinterpret_cast<const char*>(uvs), sizeof uvs);
    bin.append(reinterpret_cast<const char*>(indices), sizeof indices);
    WriteFileBytes("quad.bin", bin);
    // Spliced in directly after the texture's "index": 0, hence the leading comma. Its last brace
    // closes "extensions", while the braces that close the texture, the metallic-roughness block
    // and the material follow in the JSON. With no transform the texture object simply ends after
    // its index.
    const std::string extension =
        transform.empty() ? "" : R"(, "extensions": {"KHR_texture_transform": )" + transform + "}";
    return R"({
  "asset": {"version": "2.0"},
  "extensionsUsed": ["KHR_texture_transform"],
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2,
                              "material": 0}]}],
  "materials": [{"name": "tiles", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0)" +
           extension + R"(}}}],
  "textures": [{"source": 0}],
  "images": [{"uri": "tiles.png"}],
  "buffers": [{"byteLength": 92, "uri": "quad.bin"}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                  {"buffer": 0, "byteOffset": 48, "byteLength": 32},
                  {"buffer": 0, "byteOffset": 80, "byteLength": 12}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [0, 0, 0], "max": [1, 0, 1]},
    {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC2"},
    {"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}]
})";
}

// As the quad's texture coordinates equal its x and z, u and v also say where the corner lies, and
// the test finds its vertices by them.
struct Corner {
    float u, v;  // the source's coordinates of the corner
    float expectedU, expectedV;
};

// Imports the quad once for each transform and compares the coordinates stored in the level file
// with values worked out by hand. In the case "all", corner (1, 1) is scaled to (2, 3), turned a
// quarter to (3, -2) and offset to (3.5, -1.75). Offsetting before the turn, or turning before the
// scale, would give other numbers, so this case pins the order as well as the three parts.
TEST(TextureTransformTest, GltfTransformsMoveTheBaseTextureCoordinates) {
    struct Case {
        const char* label;
        const char* transform;
        Corner corners[2];  // at (1, 0) and (1, 1)
    };
    // glTF's order: scaled, turned (u towards -v, counter-clockwise as the picture shows),
    // then offset.
    const Case cases[] = {
        {"none", "", {{1, 0, 1, 0}, {1, 1, 1, 1}}},
        {"offset", R"({"offset": [0.5, 0.25]})", {{1, 0, 1.5f, 0.25f}, {1, 1, 1.5f, 1.25f}}},
        {"scale", R"({"scale": [2, 3]})", {{1, 0, 2, 0}, {1, 1, 2, 3}}},
        {"rotation", R"({"rotation": 1.5707963})", {{1, 0, 0, -1}, {1, 1, 1, -1}}},
        {"all", R"({"offset": [0.5, 0.25], "rotation": 1.5707963, "scale": [2, 3]})",
         {{1, 0, 0.5f, -1.75f}, {1, 1, 3.5f, -1.75f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so that the files and the output folder of one import are not
        // there for the next.
        ScopedTestDir dir;
        WriteSolidPng("tiles.png", 4, 4, 200, 100, 50);
        WriteFileBytes("quad.gltf", QuadGltf(c.transform));
        const ImportRun run = RunImport("quad.gltf", "out");
        ASSERT_TRUE(run.ok) << run.error;
        CheckLevelFolder("out", "quad");
        Level level{};
        ASSERT_EQ(ReadLevelFile(level, "out/quad.kq"), 1);
        // Checked before the next line indexes into the objects, which needs at least one of them.
        ASSERT_EQ(level.objectCounts[1], 1u);
        const Mesh& mesh = level.objects[1][0].meshes[0];
        int found = 0;
        // Vertices are matched by position and not by index, so the test does not depend on the
        // order in which the import writes them or on whether it splits or joins them.
        for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
            const MeshVertex& vertex = mesh.vertices[i];
            for (const Corner& corner : c.corners) {
                // The level mirrors the source's z and scales it into level units.
                const double scale = run.summary.unitsPerSourceUnit;
                // Dividing by the scale and negating z undoes the placement in the level: the
                // source's (1, 0, 1) is stored as (scale, 0, -scale) and comes back as u 1, v 1.
                if (std::fabs(vertex.x / scale - corner.u) > 1e-6 ||
                    std::fabs(-vertex.z / scale - corner.v) > 1e-6) {
                    continue;
                }
                ++found;
                EXPECT_NEAR(vertex.u, corner.expectedU, 1e-5) << corner.u << " " << corner.v;
                EXPECT_NEAR(vertex.v, corner.expectedV, 1e-5) << corner.u << " " << corner.v;
            }
        }
        // Guards against a loop that matches nothing and so checks nothing. It is a lower bound
        // because corner (1, 1) belongs to both triangles and may be stored more than once.
        EXPECT_GE(found, 2);
        // The mesh reference points into the level, so the release comes after the last vertex is
        // read.
        ReleaseLevel(level);
        for (const std::string& warning : run.warnings) {
            // A transform that was applied must not also be reported as one that was not.
            EXPECT_EQ(warning.find("transform"), std::string::npos) << warning;
        }
    }
}

// A Collada texture scaled by its MAYA technique: assimp gives other formats' transforms no
// one meaning, so the import names it and keeps the coordinates.
constexpr char kScaledTextureDae[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Y_UP</up_axis></asset>
  <library_images><image id="tiles-image"><init_from>tiles.png</init_from></image></library_images>
  <library_effects><effect id="tiles-effect"><profile_COMMON><technique sid="common"><lambert>
    <diffuse><texture texture="tiles-image" texcoord="uv"><extra><technique profile="MAYA">
      <repeatU>2</repeatU><repeatV>3</repeatV>
    </technique></extra></texture></diffuse>
  </lambert></technique></profile_COMMON></effect></library_effects>
  <library_materials><material id="tiles" name="tiles"><instance_effect url="#tiles-effect"/></material></library_materials>
  <library_geometries>
    <geometry id="quad"><mesh>
      <source id="quad-positions">
        <float_array id="quad-xyz" count="9">0 0 0 1 0 0 0 0 -1</float_array>
        <technique_common><accessor source="#quad-xyz" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common>
      </source>
      <source id="quad-uvs">
        <float_array id="quad-st" count="6">0 0 1 0 0 1</float_array>
        <technique_common><accessor source="#quad-st" count="3" stride="2">
          <param name="S" type="float"/><param name="T" type="float"/>
        </accessor></technique_common>
      </source>
      <vertices id="quad-vertices"><input semantic="POSITION" source="#quad-positions"/></vertices>
      <triangles count="1" material="paint">
        <input semantic="VERTEX" source="#quad-vertices" offset="0"/>
        <input semantic="TEXCOORD" source="#quad-uvs" offset="0" set="0"/>
        <p>0 1 2</p>
      </triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes><visual_scene id="scene">
    <node id="floor" name="floor"><instance_geometry url="#quad"><bind_material><technique_common>
      <instance_material symbol="paint" target="#tiles">
        <bind_vertex_input semantic="uv" input_semantic="TEXCOORD" input_set="0"/>
      </instance_material>
    </technique_common></bind_material></instance_geometry></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";

// Checks both halves of the promise: the warning names the material, and the stored coordinates
// are still those of the source.
TEST(TextureTransformTest, ATransformOfAnotherFormatIsNamedAndNotApplied) {
    ScopedTestDir dir;
    WriteSolidPng("tiles.png", 4, 4, 200, 100, 50);
    WriteFileBytes("scaled.dae", kScaledTextureDae);
    const ImportRun run = RunImport("scaled.dae", "out");
    ASSERT_TRUE(run.ok) << run.error;
    // Joined into one text, so the search does not depend on how many warnings there are or on
    // their order, and a failure prints them all.
    std::string warnings;
    for (const std::string& warning : run.warnings) warnings += warning + "\n";
    EXPECT_NE(warnings.find("of material 'tiles' has an offset, scale or rotation the import "
                            "does not apply; its coordinates are kept as they are"),
              std::string::npos)
        << warnings;
    CheckLevelFolder("out", "scaled");
    Level level{};
    ASSERT_EQ(ReadLevelFile(level, "out/scaled.kq"), 1);
    const Mesh& mesh = level.objects[1][0].meshes[0];
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
        // The source's coordinates run from 0 to 1. Had the repeats been applied as a scale, the
        // corner (1, 0) would have u 2 and the corner (0, 1) would have v 3, so a bound of 1 on
        // each is enough to tell the two apart.
        EXPECT_LE(mesh.vertices[i].u, 1);
        EXPECT_LE(mesh.vertices[i].v, 1);
    }
    ReleaseLevel(level);
}

}  // namespace

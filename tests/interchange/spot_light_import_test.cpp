// Spot lights of a source through the import: assimp's cone angles (glTF's half-angles as its
// glTF reader keeps them, COLLADA's full ones) become the level's half-angles in degrees, and
// position and direction are placed in the level's axes as the meshes are, through the reading
// process and its scene stream into the light file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "imported_level.h"
#include "interchange/isolated_read.h"
#include "interchange/scene_reader.h"
#include "lights/light.h"
#include "lights/light_spot_tag.h"
#include "support/test_dir.h"

namespace {

using interchange::SourceLight;

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// One upward-facing triangle; a spot "down" at (1, 2, 3) turned -90 degrees about x, so the -z
// it shines along in its node becomes -y; and a spot "ahead" at the origin, unturned, shining
// along glTF's -z, which is the level's +z.
constexpr char kSpotsGltf[] = R"({
  "asset": {"version": "2.0"},
  "extensionsUsed": ["KHR_lights_punctual"],
  "extensions": {"KHR_lights_punctual": {"lights": [
    {"name": "down", "type": "spot", "color": [1, 1, 1], "intensity": 1,
     "spot": {"innerConeAngle": 0.2, "outerConeAngle": 0.5}},
    {"name": "ahead", "type": "spot", "color": [1, 1, 1], "intensity": 1,
     "spot": {"outerConeAngle": 0.75}}]}},
  "scene": 0,
  "scenes": [{"nodes": [0, 1, 2]}],
  "nodes": [
    {"name": "floor", "mesh": 0},
    {"name": "down", "translation": [1, 2, 3], "rotation": [-0.70710678, 0, 0, 0.70710678],
     "extensions": {"KHR_lights_punctual": {"light": 0}}},
    {"name": "ahead", "extensions": {"KHR_lights_punctual": {"light": 1}}}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIC/AAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, -1], "max": [1, 0, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

// A COLLADA spot of a 40-degree cone (its falloff_angle is the full angle) at (1, 2, 3).
constexpr char kSpotDae[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_lights>
    <light id="lamp-light" name="lamp">
      <technique_common><spot><color>1 1 1</color><falloff_angle>40</falloff_angle>
        <falloff_exponent>1</falloff_exponent></spot></technique_common>
    </light>
  </library_lights>
  <library_visual_scenes><visual_scene id="Scene" name="Scene">
    <node id="lamp" name="lamp"><translate>1 2 3</translate>
      <instance_light url="#lamp-light"/></node>
  </visual_scene></library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";

TEST(SpotLightImport, GltfSpotsKeepTheirConesAndShineAlongTheirNodesInTheLevelsAxes) {
    ScopedTestDir dir;
    WriteFileBytes("spots.gltf", kSpotsGltf);
    const ImportRun run = RunImport("spots.gltf", "out");
    ASSERT_TRUE(run.ok) << run.error;
    std::string notes;
    for (const std::string& warning : run.warnings) notes += warning + "\n";
    EXPECT_EQ(notes.find("spot"), std::string::npos) << notes;

    const std::string bytes = ReadFileBytes("out/spots.lit");
    ASSERT_EQ(bytes.size(), 8 + 2 * sizeof(LightFileRecord) + 3);
    LightFileRecord down, ahead;
    memcpy(&down, bytes.data() + 8, sizeof down);
    memcpy(&ahead, bytes.data() + 8 + sizeof down, sizeof ahead);
    // In level units, as every position of the source is.
    const float scale = static_cast<float>(run.summary.unitsPerSourceUnit);
    EXPECT_FLOAT_EQ(down.position[0], 1 * scale);
    EXPECT_FLOAT_EQ(down.position[1], 2 * scale);
    EXPECT_FLOAT_EQ(down.position[2], -3 * scale);
    struct Expected {
        const LightFileRecord& record;
        float direction[3];
        double inner, outer;  // radians, glTF's half-angles
    };
    const Expected expected[] = {{down, {0, -1, 0}, 0.2, 0.5}, {ahead, {0, 0, 1}, 0, 0.75}};
    for (const Expected& e : expected) {
        const RecordSpot spot = ReadRecordSpot(e.record);
        ASSERT_TRUE(spot.cone.on);
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(spot.cone.direction[a], e.direction[a], 1e-6) << a;
        EXPECT_NEAR(spot.cone.innerDegrees, Degrees(e.inner), 1e-4);
        EXPECT_NEAR(spot.cone.outerDegrees, Degrees(e.outer), 1e-4);
    }
}

TEST(SpotLightImport, ColladaConesAreFullAnglesAndComeBackHalvedFromTheReadingProcess) {
    ScopedTestDir dir;
    WriteFileBytes("spot.dae", kSpotDae);
    interchange::SourceScene scene;
    std::string error;
    const auto read = [](interchange::SourceScene& into, std::string& why) {
        return interchange::ReadSourceScene("spot.dae", into, why);
    };
    ASSERT_EQ(interchange::ReadInChildProcess(read, {}, 1 << 20, scene, error),
              interchange::IsolatedRead::Read)
        << error;
    ASSERT_EQ(scene.lights.size(), 1u);
    const SourceLight& lamp = scene.lights[0];
    EXPECT_EQ(lamp.kind, SourceLight::Kind::Spot);
    EXPECT_NEAR(lamp.innerConeDegrees, 20, 1e-4);
    // assimp widens COLLADA's outer cone by where falloff_exponent brings the light down to a
    // tenth: acos(0.1) for an exponent of 1.
    EXPECT_NEAR(lamp.outerConeDegrees, (40 + Degrees(std::acos(0.1))) / 2, 1e-3);
    EXPECT_FLOAT_EQ(lamp.position[2], -3);
    EXPECT_FLOAT_EQ(lamp.direction[2], 1) << "COLLADA's -z, mirrored";
}

}  // namespace

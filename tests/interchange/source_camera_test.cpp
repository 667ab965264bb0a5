// The source's first camera becomes the level's start view, placed by its nodes as meshes are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "imported_level.h"
#include "interchange/camera_start.h"
#include "level/framing_view.h"
#include "level/level_view_file.h"
#include "support/test_dir.h"

namespace {

using interchange::SourceStart;

// A triangle, and a camera on a child node of a turned and moved rig: the rig turns +90
// degrees about y, the eye 30 degrees down about x, so the camera (looking along its -z) looks
// along -x and down; a second camera that is not used. The first camera's lens (86 degrees
// up) is wider than the editor's 80, so the view stands where the camera does.
constexpr char kCamerasGltf[] = R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0, 1, 3]}],
  "nodes": [
    {"name": "floor", "mesh": 0},
    {"name": "rig", "translation": [10, 0, 5], "rotation": [0, 0.70710678, 0, 0.70710678],
     "children": [2]},
    {"name": "eye", "camera": 0, "translation": [0, 2, 3],
     "rotation": [-0.25881905, 0, 0, 0.96592583]},
    {"name": "spare", "camera": 1, "translation": [0, 50, 0]}],
  "cameras": [
    {"type": "perspective", "perspective": {"yfov": 1.5, "znear": 0.1}},
    {"type": "perspective", "perspective": {"yfov": 0.8, "znear": 0.1}}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"byteLength": 44, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAAAAAAIC/AAABAAIAAAA="}],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                  {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, -1], "max": [1, 0, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}]
})";

// The same turns on one Collada node, whose camera assimp reads through its own reader.
constexpr char kCameraDae[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><up_axis>Y_UP</up_axis></asset>
  <library_cameras>
    <camera id="eye-camera" name="eye"><optics><technique_common><perspective>
      <yfov>45</yfov><aspect_ratio>1</aspect_ratio><znear>0.1</znear><zfar>100</zfar>
    </perspective></technique_common></optics></camera>
  </library_cameras>
  <library_geometries>
    <geometry id="floor-mesh"><mesh>
      <source id="floor-positions">
        <float_array id="floor-floats" count="9">0 0 0 1 0 0 0 0 -1</float_array>
        <technique_common><accessor source="#floor-floats" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common>
      </source>
      <vertices id="floor-vertices"><input semantic="POSITION" source="#floor-positions"/></vertices>
      <triangles count="1"><input semantic="VERTEX" source="#floor-vertices" offset="0"/><p>0 1 2</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="scene">
      <node id="floor" name="floor"><instance_geometry url="#floor-mesh"/></node>
      <node id="eye" name="eye"><translate>13 2 5</translate><rotate>0 1 0 90</rotate>
        <rotate>1 0 0 -30</rotate><instance_camera url="#eye-camera"/></node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";

// The start view, its position in level units: the source's times `scale`.
void ExpectStartView(const std::string& file, const char* name, double scale) {
    LevelView view;
    std::string problem;
    ASSERT_EQ(ReadLevelViewFile(file, view, problem), LevelViewRead::Read) << problem;
    // z mirrored into the level's axes and scaled into its units, as every mesh is.
    EXPECT_NEAR(view.position[0], 13 * scale, 1e-3);
    EXPECT_NEAR(view.position[1], 2 * scale, 1e-3);
    EXPECT_NEAR(view.position[2], -5 * scale, 1e-3);
    EXPECT_NEAR(view.yawDegrees, -90, 1e-3);
    EXPECT_NEAR(view.pitchDegrees, 30, 1e-3);
    CheckLevelFolder("out", name, view);
}

TEST(SourceCameraTest, TheFirstCameraIsTheStartViewInLevelSpace) {
    ScopedTestDir dir;
    WriteFileBytes("cams.gltf", kCamerasGltf);
    const ImportRun run = RunImport("cams.gltf", "out");
    ASSERT_TRUE(run.ok) << run.error;
    ExpectStartView("out/cams.view", "cams", run.summary.unitsPerSourceUnit);
    int unused = 0;
    for (const std::string& warning : run.warnings) {
        unused += warning == "1 other camera of the source not used; the start view is its "
                             "first, camera 'eye'";
    }
    EXPECT_EQ(unused, 1);
}

TEST(SourceCameraTest, ACameraWithANarrowerLensMovesTowardsTheLevelAlongItsView) {
    ScopedTestDir dir;
    std::string narrow = kCamerasGltf;
    narrow.replace(narrow.find("\"yfov\": 1.5"), 11, "\"yfov\": 0.4");
    WriteFileBytes("cams.gltf", narrow);
    const ImportRun run = RunImport("cams.gltf", "out");
    ASSERT_TRUE(run.ok) << run.error;
    const double scale = run.summary.unitsPerSourceUnit;
    LevelView view;
    std::string problem;
    ASSERT_EQ(ReadLevelViewFile("out/cams.view", view, problem), LevelViewRead::Read) << problem;
    EXPECT_NEAR(view.yawDegrees, -90, 1e-3) << "turned as the camera is";
    EXPECT_NEAR(view.pitchDegrees, 30, 1e-3);
    // Through 0.4 radians the camera shows little more than the triangle; the editor's 80
    // degrees show it whole from where the triangle's box just fits, along the same direction.
    const Box box = {{0, 0, 0}, {static_cast<float>(scale), 0, static_cast<float>(scale)}};
    const std::optional<LevelView> framed =
        FramingViewAlong(box, -90, 30, kStartFieldOfView, kStartNearPlane);
    ASSERT_TRUE(framed);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(view.position[i], framed->position[i], 1e-3 * scale) << "axis " << i;
    }
    EXPECT_LT(std::hypot(view.position[0] - 0.5 * scale, view.position[1]), 13 * scale)
        << "nearer the triangle than the camera";
}

TEST(SourceCameraTest, AColladaCameraIsTheStartViewInLevelSpace) {
    ScopedTestDir dir;
    WriteFileBytes("cam.dae", kCameraDae);
    const ImportRun run = RunImport("cam.dae", "out");
    ASSERT_TRUE(run.ok) << run.error;
    ExpectStartView("out/cam.view", "cam", run.summary.unitsPerSourceUnit);
}

TEST(SourceCameraTest, DirectionsBecomeYawAndPitch) {
    struct Case {
        const char* label;
        float direction[3];
        float yaw, pitch;
    };
    const Case cases[] = {
        {"along +z", {0, 0, 2}, 0, 0},
        {"along +x", {1, 0, 0}, 90, 0},
        {"along -z", {0, 0, -1}, 180, 0},
        {"down and along -x", {-1, -1, 0}, -90, 45},
        {"straight up", {0, 3, 0}, 0, -90},
    };
    const float position[3] = {1, 2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SourceStart start;
        ASSERT_TRUE(interchange::CameraStart(position, c.direction, start));
        EXPECT_NEAR(start.yawDegrees, c.yaw, 1e-4);
        EXPECT_NEAR(start.pitchDegrees, c.pitch, 1e-4);
        EXPECT_EQ(start.position[2], 3);
    }
    const float none[3] = {0, 0, 0}, notFinite[3] = {0, 0, std::nanf("")};
    SourceStart start;
    EXPECT_FALSE(interchange::CameraStart(position, none, start));
    EXPECT_FALSE(interchange::CameraStart(position, notFinite, start));
    EXPECT_FALSE(interchange::CameraStart(notFinite, none + 0, start));
}

}  // namespace

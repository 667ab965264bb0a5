// The export's lights: point, spot and sun as glTF point, spot and directional lights, turned
// along their direction in glTF's axes, in metres, chosen by GltfLightChoice, and the file
// still valid to the Khronos validator.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <nlohmann/json.hpp>

#include "gltf_export_fixture.h"
#include "interchange/gltf_export.h"
#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"
#include "support/level_files.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using interchange::GltfLightChoice;
using Vector = std::array<double, 3>;

// SetUp writes this scale beside the level, and the tests divide positions by it to get metres; a
// range of 20 units must come out as 5.
constexpr double kUnitsPerMetre = 4;
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

// What the export should make of one light of the level.
struct LightCase {
    const char* what;
    LightFileRecord record;
    // Must agree with the flag given to Record for the same case: the record carries that flag to
    // the exporter, while this copy decides what the Dynamic choice is expected to write.
    bool dynamic;
    const char* type;
    double range;  // metres; 0: no range written
    double inner, outer;  // radians, spots only
    Vector direction;  // glTF axes, unit length; spots and suns only
};

// The colour bytes lie blue first, so 40, 120, 200 is expected back as red 200, green 120, blue
// 40. The three values differ so that a swapped channel shows.
LightFileRecord Record(float x, float y, float z, float range, bool dynamic) {
    const float at[3] = {x, y, z};
    const uint8_t colour[3] = {40, 120, 200};
    return LightRecord(at, colour, range, FalloffLinear, 1, dynamic ? 1 : 0);
}

// The direction goes in at the length given, not normalised: {1, -1, 2} is √6 long, yet the case
// expects a unit vector back.
LightFileRecord Spot(LightFileRecord record, Vector direction, float inner, float outer) {
    SpotCone cone;
    cone.on = true;
    for (int i = 0; i < 3; ++i) cone.direction[i] = static_cast<float>(direction[i]);
    cone.innerDegrees = inner, cone.outerDegrees = outer;
    WriteRecordSpot(record, cone);
    return record;
}

LightFileRecord Sun(LightFileRecord record, float azimuth, float elevation) {
    SunDisc sun;
    sun.on = true;
    sun.azimuthDegrees = azimuth, sun.elevationDegrees = elevation, sun.diameterDegrees = 0.5f;
    WriteRecordSun(record, sun);
    return record;
}

// The order matters: SetUp writes the records in it, and the tests match lights and nodes to cases
// by index or by sequence.
std::vector<LightCase> Cases() {
    // The static sun's angles. With azimuth 30 and elevation -60 the level's direction is (0.433,
    // -0.866, 0.25); the export negates z, so (0.433, -0.866, -0.25) is expected.
    const double a = 30 * kRadiansPerDegree, e = -60 * kRadiansPerDegree;
    // One over the length of {1, -1, 2}, the dynamic spot's direction, which becomes (s, -s, -2s)
    // once scaled to unit length and mirrored in z.
    const double s = 1 / std::sqrt(6.0);
    // Two cases sit at an edge. The half-space spot has equal cone angles in the level, but glTF
    // wants the inner one smaller, so the largest double below π/2 is expected. The dynamic sun
    // carries both a sun and a range of 16 units, and must come out as a point light with no
    // direction.
    return {
        {"static point", Record(2, 2, 6, 20, false), false, "point", 5, 0, 0, {}},
        {"dynamic spot", Spot(Record(1, 3, 5, 12, true), {1, -1, 2}, 20, 35), true, "spot", 3,
         20 * kRadiansPerDegree, 35 * kRadiansPerDegree, {s, -s, -2 * s}},
        {"spot straight down, its cone a half space with no easing",
         Spot(Record(0, 8, 0, 8, true), {0, -3, 0}, 90, 90), true, "spot", 2,
         std::nextafter(std::numbers::pi / 2, 0.0), std::numbers::pi / 2, {0, -1, 0}},
        {"spot along the level's -z, glTF's +z", Spot(Record(0, 1, 0, 8, false), {0, 0, -1}, 0, 10),
         false, "spot", 2, 0, 10 * kRadiansPerDegree, {0, 0, 1}},
        {"static sun", Sun(Record(0, 40, 0, 0, false), 30, -60), false, "directional", 0, 0, 0,
         {std::cos(e) * std::cos(a), std::sin(e), -std::cos(e) * std::sin(a)}},
        {"dynamic sun, read as its point light", Sun(Record(3, 3, 3, 16, true), 0, -90), true,
         "point", 4, 0, 0, {}},
    };
}

// The unit quaternion x, y, z, w applied to -Z.
Vector TurnedMinusZ(const nlohmann::json& q) {
    // Computes t = 2 q × v and then v + w t + q × t, which needs a unit quaternion. The half turn
    // (0, 1, 0, 0) gives t = (-2, 0, 0) and the result (0, 0, 1), as the spot along glTF's +z
    // needs. -Z is the start because glTF's spot and directional lights shine along their node's
    // local -Z.
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const Vector v{0, 0, -1};
    const Vector t{2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]),
                   2 * (x * v[1] - y * v[0])};
    return {v[0] + w * t[0] + (y * t[2] - z * t[1]), v[1] + w * t[1] + (z * t[0] - x * t[2]),
            v[2] + w * t[2] + (x * t[1] - y * t[0])};
}

nlohmann::json ExportedScene(GltfLightChoice lights, const char* output) {
    interchange::GltfExportOptions options;
    options.levelFile = "level/level.kq";
    options.output = output;
    options.lights = lights;
    interchange::GltfExportSummary summary;
    std::string error;
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value;
    // after a failed export the parse below is still tried.
    EXPECT_TRUE(interchange::ExportLevelGltf(options, summary, error)) << error;
    return nlohmann::json::parse(ReadFileBytes(output));
}

class GltfLightKindsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<LightFileRecord> records;
        for (const LightCase& c : Cases()) records.push_back(c.record);
        WriteExportFixture("level", records);
        // The temporary stream closes at the end of the statement, so the scale is on disk before
        // a test exports the level.
        std::ofstream("level/level.units") << "units_per_metre=" << kUnitsPerMetre << "\n";
    }
    // As a member it is built before SetUp writes its relative paths, and lasts until the test has
    // ended.
    ScopedTestDir dir;
};

TEST_F(GltfLightKindsTest, EveryLightReadsBackAsItsKindTurnedAlongItsDirection) {
    const nlohmann::json gltf = ExportedScene(GltfLightChoice::All, "all.gltf");
    const nlohmann::json& lights = gltf["extensions"]["KHR_lights_punctual"]["lights"];
    const std::vector<LightCase> cases = Cases();
    ASSERT_EQ(lights.size(), cases.size());
    // The light nodes are expected last in the node list, one per light in case order; the size
    // check above makes the index arithmetic below valid.
    const size_t firstLightNode = gltf["nodes"].size() - cases.size();
    for (size_t i = 0; i < cases.size(); ++i) {
        const LightCase& c = cases[i];
        SCOPED_TRACE(c.what);
        const nlohmann::json& light = lights[i];
        const nlohmann::json& node = gltf["nodes"][firstLightNode + i];
        EXPECT_EQ(node["extensions"]["KHR_lights_punctual"]["light"], i);
        EXPECT_EQ(light["type"], c.type);
        EXPECT_EQ(light["color"], nlohmann::json::array({200 / 255.0, 120 / 255.0, 40 / 255.0}));
        if (c.range > 0) {
            EXPECT_DOUBLE_EQ(light["range"], c.range);
            // Intensity follows from the range in metres: 5 m gives 25 / 4 = 6.25 and 2 m gives 1.
            EXPECT_DOUBLE_EQ(light["intensity"], c.range * c.range / 4);
        } else {
            // Only the static sun comes here: a directional light has no range, so its intensity
            // is a fixed 1 rather than one derived from it.
            EXPECT_FALSE(light.contains("range"));
            EXPECT_EQ(light["intensity"], 1.0);
        }
        const float* at = c.record.position;
        EXPECT_DOUBLE_EQ(node["translation"][0], at[0] / kUnitsPerMetre);
        EXPECT_DOUBLE_EQ(node["translation"][1], at[1] / kUnitsPerMetre);
        // The level's z axis points the other way from glTF's, so z changes sign here as it does
        // in the directions: 6 units become -1.5 m.
        EXPECT_DOUBLE_EQ(node["translation"][2], -at[2] / kUnitsPerMetre);
        if (std::string(c.type) == "point") {
            // A point light shines alike in each direction, so its node must carry no rotation,
            // and the direction checks below do not apply.
            EXPECT_FALSE(node.contains("rotation"));
            continue;
        }
        const Vector turned = TurnedMinusZ(node["rotation"]);
        // The tolerance allows for the record's direction and angles having passed through floats.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(turned[k], c.direction[k], 1e-6) << k;
        if (std::string(c.type) == "spot") {
            EXPECT_DOUBLE_EQ(light["spot"]["innerConeAngle"], c.inner);
            EXPECT_DOUBLE_EQ(light["spot"]["outerConeAngle"], c.outer);
            // EXPECT_DOUBLE_EQ accepts a few units in the last place, so it would pass an inner
            // angle of exactly π/2 in the half-space case. This strict comparison is what catches
            // it.
            EXPECT_LT(light["spot"]["innerConeAngle"], light["spot"]["outerConeAngle"]);
        }
    }
}

TEST_F(GltfLightKindsTest, TheChoiceSaysWhichLightsAreWritten) {
    const std::vector<LightCase> cases = Cases();
    for (GltfLightChoice choice :
         {GltfLightChoice::Dynamic, GltfLightChoice::All, GltfLightChoice::None}) {
        SCOPED_TRACE(static_cast<int>(choice));
        const nlohmann::json gltf = ExportedScene(choice, "out.gltf");
        std::vector<std::string> expected;
        for (const LightCase& c : cases) {
            // Dynamic should leave the spot and the sun read as a point light, in that order; All
            // leaves the six cases and None an empty list.
            if (choice == GltfLightChoice::All || (choice == GltfLightChoice::Dynamic && c.dynamic)) {
                expected.push_back(c.type);
            }
        }
        std::vector<std::string> types;
        // With no lights written the extensions object may be absent, and indexing a missing key
        // of a const json is not allowed.
        if (gltf.contains("extensions")) {
            for (const nlohmann::json& light : gltf["extensions"]["KHR_lights_punctual"]["lights"]) {
                types.push_back(light["type"]);
            }
        }
        EXPECT_EQ(types, expected);
        const bool declared = gltf["extensionsUsed"].dump().find("KHR_lights_punctual") !=
                              std::string::npos;
        EXPECT_EQ(declared, !expected.empty());
    }
}

TEST_F(GltfLightKindsTest, PointSpotAndSunValidateClean) {
    const fs::path validator = fs::path(LUMAREN_GLTF_VALIDATOR_DIR);
    // The shell's lookup returns 0 only when node is on the path; without it the test is skipped,
    // not failed.
    if (std::system("command -v node >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "node is missing; scripts/install-deps.sh installs it";
    }
    if (!fs::exists(validator / "node_modules/gltf-validator")) {
        GTEST_SKIP() << "the validator is not installed; scripts/test.sh runs npm ci in "
                     << validator.string();
    }
    for (const char* output : {"all.glb", "all.gltf"}) {
        SCOPED_TRACE(output);
        interchange::GltfExportOptions options;
        options.levelFile = "level/level.kq";
        options.output = output;
        options.lights = GltfLightChoice::All;
        interchange::GltfExportSummary summary;
        std::string error;
        ASSERT_TRUE(interchange::ExportLevelGltf(options, summary, error)) << error;
        EXPECT_EQ(summary.lights, Cases().size());
        // The quotes keep a validator path with spaces in one piece; the output and report names
        // are relative to the test's folder.
        const std::string command = "node '" + (validator / "validate.mjs").string() + "' " +
                                    output + " >report.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string report = ReadFileBytes("report.txt");
        // std::system returns a wait status, so the exit code can be read only after a normal exit
        // is confirmed.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
        EXPECT_NE(report.find(": 0 errors, 0 warnings,"), std::string::npos) << report;
    }
}

}  // namespace

/*
 * Turns one light record into a glTF light and the node that places it. The record is sorted into
 * sun, spot or point, in that order of precedence; suns and spots also get a node rotation,
 * because a glTF light shines along its node's -Z. Directions and positions have their z mirrored
 * here, so records must arrive still in level axes.
 */
#include "interchange/gltf_lights.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"

namespace interchange {

namespace {

constexpr char kLightsExtension[] = "KHR_lights_punctual";
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// The unit quaternion, glTF's x, y, z, w, turning -Z onto the unit `to` (glTF axes).
std::vector<double> RotationFromMinusZ(const double to[3]) {
    // Half way between -Z and `to`: the axis -Z x to, the angle's cosine -Z . to.
    const double x = to[1], y = -to[0], z = 0, w = 1 - to[2];
    // For `to` = +X this gives x 0, y -1, w 1 and a length of the square root of 2, so the result
    // is (0, -0.707, 0, 0.707): a quarter turn about y.
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    // Near +Z all four parts approach zero and the division would lose its meaning.
    if (w < 1e-12) return {0, 1, 0, 0};  // `to` is +Z: half a turn about y
    return {x / length, y / length, z / length, w / length};
}

// The node's rotation turning -Z along the level direction `along` (not zero).
std::vector<double> RotationAlong(const double along[3]) {
    const double length = std::sqrt(along[0] * along[0] + along[1] * along[1] +
                                    along[2] * along[2]);
    // The length is divided out and z mirrored in one step: the level direction (0, 0, 2) becomes
    // (0, 0, -1), which needs no turn.
    const double to[3] = {along[0] / length, along[1] / length, -along[2] / length};
    return RotationFromMinusZ(to);
}

// A range of 10 gives 25 candela, which at distance 5 is 25 / 25 = 1. A NaN, infinite, zero or
// negative range takes the fallback.
void SetPointBrightness(const LightFileRecord& record, tinygltf::Light& light) {
    const bool ranged = std::isfinite(record.range) && record.range > 0;
    light.range = ranged ? record.range : 0;
    light.intensity = ranged ? std::pow(record.range / 2.0, 2) : 1;
}

}  // namespace

void AddGltfLight(const LightFileRecord& record, tinygltf::Model& model) {
    tinygltf::Light light;
    light.name = "light " + std::to_string(model.lights.size());
    // Colour bytes are stored blue first, so the order is reversed: {0, 128, 255} becomes red 1,
    // green 0.502, blue 0.
    light.color = {record.color[2] / 255.0, record.color[1] / 255.0, record.color[0] / 255.0};
    tinygltf::Node node;
    node.name = light.name;
    node.translation = {record.position[0], record.position[1], -double{record.position[2]}};
    const RecordSun sun = ReadRecordSun(record);
    const SpotCone cone = sun.alsoSpot ? SpotCone{} : ReadRecordSpot(record).cone;
    if (sun.disc.on) {
        light.type = "directional";
        light.intensity = 1;
        double direction[3];
        SunDirection(sun.disc, direction);
        node.rotation = RotationAlong(direction);
    } else if (cone.on) {
        light.type = "spot";
        SetPointBrightness(record, light);
        // glTF allows an outer angle of at most a quarter turn, so wider cones are cut to it. The
        // inner angle is then held below the cut value, not the original one.
        const double outer =
            std::min(cone.outerDegrees * kRadiansPerDegree, std::numbers::pi / 2);
        light.spot.outerConeAngle = outer;
        light.spot.innerConeAngle =
            std::min(cone.innerDegrees * kRadiansPerDegree, std::nextafter(outer, 0.0));
        const double direction[3] = {cone.direction[0], cone.direction[1], cone.direction[2]};
        node.rotation = RotationAlong(direction);
    } else {
        light.type = "point";
        SetPointBrightness(record, light);
    }
    model.lights.push_back(light);
    tinygltf::Value::Object reference;
    // The node refers to its light by index, so the light has to be in the list already.
    reference["light"] = tinygltf::Value(static_cast<int>(model.lights.size() - 1));
    node.extensions[kLightsExtension] = tinygltf::Value(std::move(reference));
    model.nodes.push_back(node);
}

}  // namespace interchange

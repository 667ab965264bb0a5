/*
 * Converts a scene's lengths to level units: one function derives the factor, the other applies it
 * in place, so a second call scales again.
 */
#include "interchange/source_scale.h"

namespace interchange {

namespace {

void Scale(float* values, size_t count, double factor) {
    for (size_t i = 0; i < count; ++i) values[i] = static_cast<float>(values[i] * factor);
}

}  // namespace

double LevelUnitsPerSourceUnit(const SourceScene& scene, double unitsPerMetre) {
    // A unit of 0.01 m at 32 units a metre gives 0.32; an unnamed unit gives 32.
    return unitsPerMetre * (scene.metresPerUnit > 0 ? scene.metresPerUnit : 1);
}

void ScaleSourceScene(SourceScene& scene, double factor) {
    if (factor == 1) return;
    for (SourceMesh& mesh : scene.meshes) Scale(mesh.positions.data(), mesh.positions.size(), factor);
    for (SourceLight& light : scene.lights) {
        Scale(light.position, 3, factor);
        Scale(&light.range, 1, factor);
    }
    for (SourceStart& start : scene.starts) Scale(start.position, 3, factor);
}

}  // namespace interchange

/*
 * Replaces glowing surfaces by a limited number of point lights. Each drawn face whose shader
 * gives light is reduced to an area and an area-weighted centre, and these are summed per shader
 * and grid cell. Only after all faces are summed is each cell turned into an intensity, tested
 * against the weakest one kept, and given a colour and a reach. Sums stay in map space until the
 * light is placed. The scene's materials must be filled before the lights are placed, as the
 * colours come from their pictures.
 */
#include "interchange/quake3_surface_lights.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include "interchange/quake3_lights.h"
#include "interchange/quake3_patch.h"
#include "interchange/texture_image.h"
#include "level/image_writer.h"

namespace interchange {

namespace {

constexpr double kAreaPhotons = 0.25, kPointPhotons = 7500;
// Lights weaker than this reach less than a player's height; they are left out.
constexpr float kWeakest = 1;

// Holds plain sums, so triangles and faces can be added in any grouping; the centre is weighted /
// area. Area 100 at x = 10 and area 300 at x = 50 give (1000 + 15000) / 400 = 40.
struct Emitter {
    double area = 0;
    double weighted[3] = {0, 0, 0};  // lifted centre times area, map space
};

// Accumulates one triangle of a face: its area and its lifted centre.
void AddTriangle(const float* a, const float* b, const float* c, const float normal[3],
                 Emitter& emitter) {
    double e1[3], e2[3];
    for (int k = 0; k < 3; ++k) e1[k] = double{b[k]} - a[k], e2[k] = double{c[k]} - a[k];
    // Half the length of the edges' cross product. A triangle with no extent gets area 0 and so
    // adds nothing to the centre either.
    const double area = std::hypot(e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                   e1[0] * e2[1] - e1[1] * e2[0]) / 2;
    for (int k = 0; k < 3; ++k) {
        const double centre = (double{a[k]} + b[k] + c[k]) / 3;
        emitter.weighted[k] += area * (centre + kQuake3SurfaceLightLift * normal[k]);
    }
    emitter.area += area;
}

// Uses the first vertex's normal for the whole face, curved patches included. The face's vertex
// and index ranges must lie within the map's arrays, as they are used here without a test.
Emitter EmitterOf(const Quake3Map& map, const Quake3Face& face) {
    Emitter emitter;
    const float* normal = map.vertices[face.firstVertex].normal;
    const double length = std::hypot(normal[0], normal[1], normal[2]);
    // A zero normal gives no lift instead of a division by zero.
    const float unit[3] = {
        length > 0 ? static_cast<float>(normal[0] / length) : 0.f,
        length > 0 ? static_cast<float>(normal[1] / length) : 0.f,
        length > 0 ? static_cast<float>(normal[2] / length) : 0.f};
    if (face.type == Quake3FaceType::Patch) {
        const TessellatedPatch patch = TessellateQuake3Patch(map, face);
        for (size_t t = 0; t < patch.indices.size(); t += 3) {
            AddTriangle(&patch.positions[3ull * patch.indices[t]],
                        &patch.positions[3ull * patch.indices[t + 1]],
                        &patch.positions[3ull * patch.indices[t + 2]], unit, emitter);
        }
        return emitter;
    }
    // Takes whole triangles only: with 5 indices the last 2 are ignored. Each index counts from
    // the face's first vertex, not from the start of the map's vertices.
    for (uint32_t i = 0; i + 2 < face.meshVertexCount; i += 3) {
        const auto corner = [&](uint32_t k) {
            return map.vertices[face.firstVertex + map.meshVertices[face.firstMeshVertex + i + k]]
                .position;
        };
        AddTriangle(corner(0), corner(1), corner(2), unit, emitter);
    }
    return emitter;
}

// The mean colour of the material's picture with its brightest channel full; white without.
std::array<float, 3> LightColour(const SourceMaterial& material, const ReadConfinement& reads) {
    ImagePixels image;
    std::string reason;
    std::array<float, 3> colour = {1, 1, 1};
    if (material.texture.empty() || !LoadTextureImage(material.texture, reads, image, reason)) {
        return colour;
    }
    double sum[3] = {0, 0, 0};
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* bgr = PixelAt(image, x, y);
            // The pixel's bytes run blue, green, red, so 2 - c puts red first.
            for (int c = 0; c < 3; ++c) sum[c] += bgr[2 - c];
        }
    }
    // Dividing sums by the largest sum gives the same ratios as dividing means, so the pixel count
    // is not needed: 200, 100, 50 become 1, 0.5, 0.25. An all-black picture keeps white.
    const double brightest = std::max({sum[0], sum[1], sum[2]});
    if (brightest <= 0) return colour;
    for (int c = 0; c < 3; ++c) colour[c] = static_cast<float>(sum[c] / brightest);
    return colour;
}

}  // namespace

// For example, a surface light of 300 over 100 square units gives 300 * 100 * 0.25 / 7500 = 1,
// just enough to be kept.
float Quake3SurfaceLightIntensity(float surfaceLight, double area) {
    return static_cast<float>(surfaceLight * area * kAreaPhotons / kPointPhotons);
}

void PlaceQuake3SurfaceLights(const Quake3Map& map, const Quake3ShaderScripts& scripts,
                              const std::vector<uint32_t>& shaderOfMaterial,
                              const ReadConfinement& reads, SourceScene& scene) {
    std::map<uint32_t, size_t> materialOfShader;
    for (size_t m = 0; m < shaderOfMaterial.size(); ++m) materialOfShader[shaderOfMaterial[m]] = m;
    // Per shader and cell, in the order of the shaders and cells, so the lights come out the
    // same on every run.
    std::map<std::tuple<uint32_t, int64_t, int64_t, int64_t>, Emitter> cells;
    for (const Quake3Face& face : map.faces) {
        const auto material = materialOfShader.find(face.shader);
        // A shader without a material has no drawn mesh, so its faces give no light.
        if (material == materialOfShader.end() ||
            scripts.SurfaceLightOf(map.shaders[face.shader].name) <= 0) {
            continue;
        }
        const Emitter emitter = EmitterOf(map, face);
        if (!(emitter.area > 0)) continue;
        int64_t cell[3];
        for (int k = 0; k < 3; ++k) {
            // Rounds down rather than towards zero, so the cells on both sides of 0 are equally
            // wide: x = -10 falls in cell -1 and x = 10 in cell 0. A face goes whole into the cell
            // of its lifted centre, however large it is.
            cell[k] = static_cast<int64_t>(
                std::floor(emitter.weighted[k] / emitter.area / kQuake3SurfaceLightCell));
        }
        Emitter& sum = cells[{face.shader, cell[0], cell[1], cell[2]}];
        sum.area += emitter.area;
        for (int k = 0; k < 3; ++k) sum.weighted[k] += emitter.weighted[k];
    }
    std::map<uint32_t, std::array<float, 3>> colourOfShader;
    for (const auto& [key, emitter] : cells) {
        const uint32_t shader = std::get<0>(key);
        const float intensity = Quake3SurfaceLightIntensity(
            scripts.SurfaceLightOf(map.shaders[shader].name), emitter.area);
        // Tested on the summed area, so small faces too weak alone can make a light together.
        // Written this way round, the test drops NaN too.
        if (!(intensity >= kWeakest)) continue;
        // The picture is decoded once per shader, and only when a light of it is kept.
        if (!colourOfShader.count(shader)) {
            colourOfShader[shader] = LightColour(scene.materials[materialOfShader[shader]], reads);
        }
        SourceLight light;
        light.name = map.shaders[shader].name;
        float centre[3];
        for (int k = 0; k < 3; ++k) {
            centre[k] = static_cast<float>(emitter.weighted[k] / emitter.area);
        }
        Quake3ToLevelSpace(centre, light.position);
        std::copy_n(colourOfShader[shader].begin(), 3, light.color);
        light.range = Quake3LightReach(intensity);
        scene.lights.push_back(light);
    }
}

}  // namespace interchange

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/gltf_light_choice.h"

namespace interchange {

constexpr int kMaxPreviewScale = 16;

struct GltfExportOptions {
    // FOLDER/NAME.kq; its pictures, NAME.lit and NAME.units (when it has one) are in FOLDER
    std::filesystem::path levelFile;
    std::filesystem::path output;     // .glb, or .gltf with its .bin and PNG files beside it
    bool bakedPreview = false;        // unlit materials showing base x light x 2
    int previewScale = 4;             // preview texels per lightmap texel, 1 to kMaxPreviewScale
    GltfLightChoice lights = GltfLightChoice::Dynamic;
};

struct GltfExportSummary {
    size_t objects = 0;
    size_t triangles = 0;
    size_t vertices = 0;
    size_t images = 0;
    size_t lights = 0;
    std::vector<std::filesystem::path> files;  // written, the scene file last
    std::vector<std::string> warnings;         // one line each
};

// Writes the level as last baked (its files are only read) as a glTF 2.0 scene: every lit
// object with world positions, normals, base and lightmap coordinates, the base textures and
// lightmaps as PNG, and the lights `options.lights` chooses as KHR_lights_punctual lights of
// their kind (gltf_lights.h); in metres when the level keeps
// its units per metre beside it (gltf_metres.h), in level units otherwise. All or nothing: on
// failure no file is left and `error` holds one line saying why.
bool ExportLevelGltf(const GltfExportOptions& options, GltfExportSummary& summary,
                     std::string& error);

// The same with the default options, for callers that only name the two files.
bool ExportLevelGltfFile(const std::string& levelFile, const std::string& output,
                         std::string& error);

}  // namespace interchange

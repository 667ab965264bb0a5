#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/gltf_image.h"
#include "interchange/gltf_light_choice.h"
#include "lights/light.h"

namespace interchange {

// A lit object as the export writes it: level space (left-handed, y up), level winding.
struct ExportObject {
    std::string name;
    std::vector<float> positions;    // x, y, z per vertex, world space
    std::vector<float> normals;      // x, y, z per vertex, unit length
    std::vector<float> baseUVs;      // u, v per vertex, v running down the picture
    std::vector<float> lightmapUVs;  // u, v per vertex
    std::vector<uint32_t> indices;   // three per face
    uint32_t baseTexture = 0;        // entries of ExportLevel::textures
    uint32_t lightmap = 0;
};

struct ExportTexture {
    std::string name;  // as the level names it, printable characters only
    bool used = false;  // only used textures are read
    RgbImage image;
};

struct ExportLevel {
    std::vector<ExportObject> objects;
    std::vector<ExportTexture> textures;  // the level's texture list, lightmaps included
    std::vector<LightFileRecord> lights;  // those chosen, in the light file's order
    std::vector<std::string> warnings;
};

// Reads FOLDER/NAME.kq, the pictures its lit objects use (from FOLDER, named as the editor
// finds them) and the lights of FOLDER/NAME.lit that `lights` chooses. Nothing is written. Returns false
// with one line saying why when the level or one of its pictures cannot be read, or when a
// picture's name leads outside FOLDER.
bool ReadExportLevel(const std::filesystem::path& levelFile, GltfLightChoice lights,
                     ExportLevel& level, std::string& error);

// The file a level's texture name stands for, found as the editor finds it (any separator,
// any letter case); false when it would lie outside the folder.
bool LevelTextureFile(const std::filesystem::path& folder, const char* name,
                      std::filesystem::path& file);

}  // namespace interchange

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace interchange {

// Where a material's picture comes from: a file on disk, compressed bytes embedded in the
// source, or raw blue, green, red, alpha pixels embedded in the source. Empty: no picture.
struct TextureSource {
    std::string filePath;
    std::string description;  // as named in the source, for messages
    std::vector<uint8_t> encoded;
    std::vector<uint8_t> rawBgra;
    uint32_t rawWidth = 0, rawHeight = 0;

    bool empty() const { return filePath.empty() && encoded.empty() && rawBgra.empty(); }
};

struct SourceMaterial {
    std::string name;
    float baseColor[3] = {0.8f, 0.8f, 0.8f};  // red, green, blue in [0, 1]
    TextureSource texture;
};

// One mesh placed in the level: positions already in level space (left-handed, y up) with
// the level's winding, base texture coordinates with v running down the picture.
struct SourceMesh {
    std::string name;
    std::vector<float> positions;   // x, y, z per vertex
    std::vector<float> textureUVs;  // u, v per vertex
    std::vector<uint32_t> indices;  // three per triangle
    uint32_t material = 0;
    // A lightmap layout the source brings, or empty: u, v and the page per vertex (-1: none;
    // a triangle lies on its first corner's page).
    std::vector<float> lightmapUVs;
    std::vector<int32_t> lightmapPages;
};

struct SourceLight {
    enum class Kind { Point, Spot, Directional, Other };
    Kind kind = Kind::Point;
    std::string name;
    float position[3] = {0, 0, 0};   // level space
    float direction[3] = {0, 0, 1};  // level space, where the light shines to
    float color[3] = {1, 1, 1};      // red, green, blue, any positive scale
    float range = 0;                 // level units it reaches; 0: the whole level
    // A spot light's cone: the half-angles from its direction, in degrees, within which its
    // light is full and beyond which there is none.
    float innerConeDegrees = 0, outerConeDegrees = 0;
};

// Where the source puts a player at the start (a spawn point) or its first camera, level
// space, looking along `yawDegrees` about the y axis from +z towards +x, tilted `pitchDegrees`
// down. Kept for a start view. A camera's lens is `fieldOfViewDegrees` from the bottom of its
// picture to the top (0: not known, as for a spawn point).
struct SourceStart {
    float position[3] = {0, 0, 0};
    float yawDegrees = 0;
    float pitchDegrees = 0;
    float fieldOfViewDegrees = 0;
};

struct SourceScene {
    std::vector<SourceMesh> meshes;
    std::vector<SourceMaterial> materials;
    std::vector<SourceLight> lights;
    std::vector<SourceStart> starts;
    // The pages of the meshes' own lightmap layout: how many, texels a side (0: no layout).
    int lightmapPageCount = 0, lightmapPageSize = 0;
    // The length of one unit of the positions in metres, as the source gives it
    // (interchange/source_unit.h); 0 when it names none.
    double metresPerUnit = 0;
    std::vector<std::string> warnings;
};

}  // namespace interchange

#pragma once

#include <string>
#include <unordered_map>

namespace interchange {

// What the importer takes from a map's shader scripts ("scripts/*.shader"), by lower-case
// shader name (a later script's shader of the same name wins): the picture each shows, the
// image of its first stage that names one ("map", "clampMap", the first frame of "animMap"),
// not a built-in ("$lightmap", "$whiteimage"), else its editor image; and the light its
// surfaces give ("q3map_surfaceLight", per unit of area).
class Quake3ShaderScripts {
public:
    // Adds the shaders of one script's text; text that is not a shader script adds nothing.
    void AddScript(const std::string& text);
    // The image path named for the shader, or empty.
    std::string ImageOf(const std::string& shader) const;
    // The shader's surface light, 0 for none.
    float SurfaceLightOf(const std::string& shader) const;

private:
    struct Shader {
        std::string image;
        float surfaceLight = 0;
    };
    std::unordered_map<std::string, Shader> shaders_;
};

}  // namespace interchange

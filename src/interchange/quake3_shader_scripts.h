#pragma once

#include <string>
#include <unordered_map>

namespace interchange {

// The picture each shader of a map's shader scripts ("scripts/*.shader") shows: the image of
// its first stage that names one ("map", "clampMap", the first frame of "animMap"), not a
// built-in ("$lightmap", "$whiteimage"), else its editor image. Keys are lower-case shader
// names; a later script's shader of the same name wins.
class Quake3ShaderImages {
public:
    // Adds the shaders of one script's text; text that is not a shader script adds nothing.
    void AddScript(const std::string& text);
    // The image path named for the shader, or empty.
    std::string ImageOf(const std::string& shader) const;

private:
    std::unordered_map<std::string, std::string> imageOfShader_;
};

}  // namespace interchange

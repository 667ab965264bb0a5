/*
 * Splits a script into words and walks them once while counting braces, storing one record per
 * shader that the two lookups then read. Depth 1 is the shader's own body and depth 2 a stage
 * inside it, and a keyword counts only at its own depth. Names are lower-cased both on storing and
 * on lookup, so the two sides must stay alike. All scripts fill one map, so the order of AddScript
 * calls decides which shader of a repeated name stays.
 */
#include "interchange/quake3_shader_scripts.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "interchange/pk3_archive.h"

namespace interchange {

namespace {

// Words, braces as words of their own; // and /* */ comments left out.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (std::isspace(c)) {
            ++at;
        } else if (text.compare(at, 2, "//") == 0) {
            // Without a line end this becomes npos, which is past the size and ends the loop.
            at = text.find('\n', at);
        } else if (text.compare(at, 2, "/*") == 0) {
            at = text.find("*/", at + 2);
            if (at != std::string::npos) at += 2;
        } else if (c == '{' || c == '}') {
            words.emplace_back(1, static_cast<char>(c));
            ++at;
        } else {
            const size_t start = at;
            while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) &&
                   text[at] != '{' && text[at] != '}') {
                ++at;
            }
            words.push_back(text.substr(start, at - start));
        }
    }
    return words;
}

}  // namespace

void Quake3ShaderScripts::AddScript(const std::string& text) {
    const std::vector<std::string> words = Words(text);
    size_t at = 0;
    const auto next = [&]() -> std::string { return at < words.size() ? words[at++] : ""; };
    while (at < words.size()) {
        const std::string name = next();
        if (name == "{" || name == "}" || next() != "{") continue;
        std::string stageImage, editorImage;
        Shader shader;
        // The loop also ends when the words run out, so a shader without its closing brace is
        // still stored with what was read.
        for (int depth = 1; depth > 0 && at < words.size();) {
            const std::string word = LowerCaseName(next());
            if (word == "{") {
                ++depth;
            } else if (word == "}") {
                --depth;
            } else if (depth == 1 && word == "qer_editorimage") {
                editorImage = next();
            } else if (depth == 1 && word == "q3map_surfacelight") {
                const float value = std::strtof(next().c_str(), nullptr);
                // Text that is no number reads as 0, and a negative, infinite or NaN value becomes
                // 0 too.
                shader.surfaceLight = std::isfinite(value) && value > 0 ? value : 0;
            } else if (depth == 2 && stageImage.empty()) {
                if (word == "animmap") next();  // its frequency
                if (word == "map" || word == "clampmap" || word == "animmap") {
                    const std::string image = next();
                    // A built-in leaves stageImage empty, so the search goes on: "map $lightmap"
                    // followed by "map a.tga" gives a.tga.
                    if (!image.empty() && image.front() != '$') stageImage = image;
                }
            }
        }
        shader.image = stageImage.empty() ? editorImage : stageImage;
        shaders_[LowerCaseName(name)] = shader;
    }
}

std::string Quake3ShaderScripts::ImageOf(const std::string& shader) const {
    const auto found = shaders_.find(LowerCaseName(shader));
    return found == shaders_.end() ? std::string() : found->second.image;
}

float Quake3ShaderScripts::SurfaceLightOf(const std::string& shader) const {
    const auto found = shaders_.find(LowerCaseName(shader));
    return found == shaders_.end() ? 0 : found->second.surfaceLight;
}

}  // namespace interchange

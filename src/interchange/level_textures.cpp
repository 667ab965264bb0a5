/*
 * Gives the level its texture files: one BMP for each distinct picture or colour the meshes use,
 * then black lightmap pages. WriteBaseTextures derives a key per material, and only for a key it
 * has not met loads or paints an image, takes a file name and writes the file. Both writers stop
 * at the first file that cannot be written and leave the earlier ones in the folder.
 */
#include "interchange/level_textures.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "interchange/texture_image.h"
#include "level/image_writer.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

// What makes two materials share one texture file: the same picture, or the same colour.
std::string PictureKey(const SourceMaterial& material) {
    // The prefixes keep the kinds of key apart, so a file path never matches an embedded picture's
    // description.
    const TextureSource& texture = material.texture;
    if (!texture.filePath.empty()) return "file:" + texture.filePath;
    if (!texture.empty()) return "embedded:" + texture.description;
    // Colours are compared after rounding to 8 bits: 0.5 and 0.501 both become 128, so materials
    // differing only by that share a file.
    char colour[48];
    snprintf(colour, sizeof colour, "colour:%ld,%ld,%ld", std::lround(material.baseColor[0] * 255),
             std::lround(material.baseColor[1] * 255), std::lround(material.baseColor[2] * 255));
    return colour;
}

std::string StemFor(const SourceMaterial& material, bool usesPicture) {
    // When the picture was not used, its name is not either: the solid colour is named after the
    // material.
    const std::string pictureStem =
        usesPicture ? fs::path(material.texture.description).stem().string() : "";
    return PlainName(pictureStem.empty() ? material.name : pictureStem, kMaxLevelStemLength,
                     "material");
}

ImagePixels PictureOf(const SourceMaterial& material, const ReadConfinement& reads,
                      bool& usesPicture, const std::function<void(const std::string&)>& warning) {
    usesPicture = false;
    ImagePixels image;
    if (material.texture.empty()) return SolidColorImage(material.baseColor);
    std::string reason;
    if (LoadTextureImage(material.texture, reads, image, reason)) {
        usesPicture = true;
        return image;
    }
    if (warning) {
        warning("cannot use the texture " + material.texture.description + " of material '" +
                material.name + "' (" + reason + "); using its base colour");
    }
    return SolidColorImage(material.baseColor);
}

}  // namespace

bool WriteBaseTextures(const SourceScene& scene, const ReadConfinement& reads,
                       const fs::path& folder, UniqueNames& names, BaseTextures& textures,
                       const std::function<void(const std::string&)>& warning,
                       std::string& error) {
    // Each mesh.material must be an index into scene.materials. Materials no mesh names get no
    // file, and their entry in ofMaterial stays 0, which says nothing about them.
    std::vector<bool> used(scene.materials.size(), false);
    for (const SourceMesh& mesh : scene.meshes) used[mesh.material] = true;
    textures.ofMaterial.assign(scene.materials.size(), 0);
    std::map<std::string, uint32_t> written;
    for (size_t m = 0; m < scene.materials.size(); ++m) {
        if (!used[m]) continue;
        const SourceMaterial& material = scene.materials[m];
        const std::string key = PictureKey(material);
        // Looked up before loading, so a shared picture is read, and warned about, once.
        if (const auto known = written.find(key); known != written.end()) {
            textures.ofMaterial[m] = known->second;
            continue;
        }
        bool usesPicture = false;
        const ImagePixels image = PictureOf(material, reads, usesPicture, warning);
        const std::string name = names.Take(StemFor(material, usesPicture), ".bmp");
        if (!WriteBmp24((folder / name).c_str(), image)) {
            error = "cannot write " + (folder / name).string();
            return false;
        }
        // The index is the name's place in textures.names, so it is taken before the push.
        // Materials using brick, brick and grey give two names and the indices 0, 0, 1.
        const auto index = static_cast<uint32_t>(textures.names.size());
        textures.names.push_back(name);
        textures.ofMaterial[m] = written[key] = index;
    }
    return true;
}

bool WriteLightmaps(int pages, int size, const fs::path& folder, UniqueNames& names,
                    std::vector<std::string>& written, std::string& error) {
    const auto side = static_cast<uint32_t>(size);
    const ImagePixels black = MakeImage(side, side);
    for (int page = 0; page < pages; ++page) {
        char stem[32];
        // Page 3 asks for lightmap03. The name that Take returns is what gets written and
        // recorded, not this stem.
        snprintf(stem, sizeof stem, "lightmap%02d", page);
        const std::string name = names.Take(stem, ".bmp");
        if (!WriteBmp24((folder / name).c_str(), black)) {
            error = "cannot write " + (folder / name).string();
            return false;
        }
        written.push_back(name);
    }
    return true;
}

}  // namespace interchange

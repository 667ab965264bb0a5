/*
 * Writes material textures and blank lightmaps to disk as BMP files. For a material the colour
 * picture comes first, then the alpha companion if it has one, then the mip chains made from the
 * same two pictures. The first failure ends the work with false, and files already written stay.
 */
#include "mkdemo/texture_files.h"

#include <cstdio>

#include "level/image_writer.h"

namespace mkdemo {

namespace {

constexpr float kUnbakedGrey = 128;

bool WriteCanvas(const std::filesystem::path& path, const Canvas& canvas) {
    return WriteBmp24(path.c_str(), ToImage(canvas));
}

std::string MipName(unsigned level, const std::string& name) {
    char prefix[16];
    // Two digits keep the names in the expected form: level 1 of "wall.bmp" becomes "01wall.bmp".
    snprintf(prefix, sizeof prefix, "%02u", level);
    return prefix + name;
}

// Writes every level below the top one: each half the size of the one before.
bool WriteMipChain(const std::filesystem::path& mipsDir, const std::string& name, Canvas level) {
    // A picture 256 wide yields eight files, from 128 down to 1; one that is already 1 wide yields
    // none.
    for (unsigned number = 1; level.width() > 1; ++number) {
        level = HalfSize(level);
        if (!WriteCanvas(mipsDir / MipName(number, name), level)) return false;
    }
    return true;
}

}  // namespace

std::string AlphaCompanionName(const std::string& textureName) {
    const std::string stem = std::filesystem::path(textureName).stem().string();
    return stem + "_a.bmp";
}

bool WriteMaterialFiles(const std::filesystem::path& dataDir, Material material) {
    const MaterialInfo& info = InfoOf(material);
    const MaterialImages images = DrawMaterial(material);
    const std::string alphaName = AlphaCompanionName(info.fileName);
    if (!WriteCanvas(dataDir / info.fileName, images.color)) return false;
    if (info.alphaChannel && !WriteCanvas(dataDir / alphaName, images.alpha)) return false;
    if (!info.mipLevels) return true;
    const std::filesystem::path mipsDir = dataDir / "Mips";
    std::error_code error;
    // A folder that already exists is not an error, and the error_code overload reports failures
    // without throwing.
    std::filesystem::create_directories(mipsDir, error);
    if (error) return false;
    if (!WriteMipChain(mipsDir, info.fileName, images.color)) return false;
    return !info.alphaChannel || WriteMipChain(mipsDir, alphaName, images.alpha);
}

bool WriteLightmapTexture(const std::filesystem::path& path, int size) {
    return WriteCanvas(path, Canvas(size, size, Rgb{kUnbakedGrey, kUnbakedGrey, kUnbakedGrey}));
}

}  // namespace mkdemo

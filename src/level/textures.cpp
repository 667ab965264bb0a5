/*
 * Builds the surfaces for a level's textures, one slot per name, and the logo. For each name
 * LoadTextures chooses the kind by whether an alpha companion exists; CreateTexture then counts
 * the mip files, has CreateTextureSurface check the pictures, create the chain and fill its top,
 * and fills the smaller levels last. The first texture that fails ends the load with 0, and the
 * surfaces made so far stay in the table until ReleaseTextures or the next load.
 */
#include "level/textures.h"

#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "level/bmp.h"
#include "platform/native_path.h"
#include "platform/program_files.h"
#include "platform/working_dir.h"

// Slot i belongs to level.textureNames[i] and is null until its surface has been created.
std::vector<platform::SurfaceRef> textureSurfaces;
platform::SurfaceRef logoSurface;

namespace {

constexpr char kMipFolder[] = "Mips";
constexpr char kLogoFile[] = "klogo.bm";

// "%02u%s": the file of mip level `level` of the named picture.
std::string MipName(uint32_t level, const char* name) {
    char number[16];
    snprintf(number, sizeof number, "%02u", level);
    // Level 1 of "wall.bmp" is "01wall.bmp".
    return number + std::string(name);
}

bool LevelFileExists(const std::string& name) {
    return FileExists(platform::NativePath(name.c_str()).c_str());
}

// Levels are numbered from 1 in "Mips"; a level counts only when every file it needs is
// there, and counting stops at the first gap.
uint32_t CountMipLevels(const char* name, const char* alphaName, uint32_t kind) {
    // The count starts at 1 for the full-size picture, which also makes it the number of the next
    // file to look for. With "01wall.bmp" and "02wall.bmp" present and no "03wall.bmp" the result
    // is 3.
    uint32_t count = 1;
    platform::ScopedWorkingDir mips(platform::NativePath(kMipFolder).c_str());
    // A missing "Mips" folder is no error here: the texture simply has its top level alone.
    if (!mips.entered()) return count;
    // The kind is tested before alphaName is used, because LoadTextures passes null for a regular
    // texture and a string cannot be built from that.
    while (LevelFileExists(MipName(count, name)) &&
           (kind != TextureAlpha || LevelFileExists(MipName(count, alphaName)))) {
        ++count;
    }
    return count;
}

// The size read is dropped. A mip picture is measured against its surface only in FillLocked,
// which refuses one that is larger.
int CheckBmp(const std::string& name) {
    uint32_t width = 0, height = 0;
    return ReadBmpHeader(platform::NativePath(name.c_str()).c_str(), width, height);
}

// Fills levels 1 to levels - 1 of the chain from their files in "Mips".
int FillMipLevels(const platform::SurfaceRef& top, const char* name, const char* alphaName,
                  uint32_t levels, uint32_t kind) {
    platform::ScopedWorkingDir mips(platform::NativePath(kMipFolder).c_str());
    // Unlike in CountMipLevels this is a failure: the caller comes here only with more than one
    // level, so the folder could be entered a moment ago.
    if (!mips.entered()) {
        LogMessage("Failed opening %s\n", kMipFolder);
        return 0;
    }
    platform::SurfaceRef current = top;
    for (uint32_t level = 1; level < levels; ++level) {
        // Stepping before filling skips the top level, which CreateTextureSurface has already
        // filled.
        current = current->NextMipLevel();
        if (!current) return 0;
        const std::string file = MipName(level, name);
        if (kind == TextureAlpha) {
            const std::string alphaFile = MipName(level, alphaName);
            if (!CheckBmp(file) || !CheckBmp(alphaFile) ||
                !FillAlphaTexture(*current, file.c_str(), alphaFile.c_str())) {
                return 0;
            }
        } else if (!CheckBmp(file) || !FillTexture(*current, file.c_str())) {
            return 0;
        }
    }
    return 1;
}

}  // namespace

// The folder is dropped along with the extension: "walls\brick.bmp" gives "brick_a.bmp". A name
// without a dot is kept whole before the suffix.
std::string AlphaCompanionName(const char* textureName) {
    const char* file = textureName;
    for (const char* c = textureName; *c; ++c) {
        if (*c == '\\' || *c == '/') file = c + 1;
    }
    // The search starts at the file part, so a dot in a folder name is not taken for the
    // extension.
    const char* extension = strrchr(file, '.');
    const size_t length = extension ? static_cast<size_t>(extension - file) : strlen(file);
    return std::string(file, length) + "_a.bmp";
}

int CreateTextureSurface(platform::SurfaceRef& slot, const char* name, const char* alphaName,
                         uint32_t levels, uint32_t kind) {
    // The old surface goes first, so a failure before the new one is created leaves the slot
    // empty.
    slot.reset();
    uint32_t width = 0, height = 0;
    if (!ReadBmpHeader(platform::NativePath(name).c_str(), width, height)) return 0;
    platform::PixelFormat format = platform::PixelFormat::Rgb565();
    if (kind == TextureAlpha) {
        uint32_t alphaWidth = 0, alphaHeight = 0;
        if (!ReadBmpHeader(platform::NativePath(alphaName).c_str(), alphaWidth, alphaHeight)) {
            return 0;
        }
        if (alphaWidth != width || alphaHeight != height) {
            LogMessage("Size of tx (%u x %u) and alpha channel (%u x %u) must be same\n", width,
                       height, alphaWidth, alphaHeight);
            return 0;
        }
        // Only this format gets alpha bits, at the price of four bits for each colour channel
        // instead of five or six.
        format = platform::PixelFormat::Argb4444();
    }
    // Both pictures are checked against the one size, which the comparison above has made common
    // to them, before any surface is created.
    if (!BmpHoldsPixels(platform::NativePath(name).c_str(), width, height) ||
        (kind == TextureAlpha &&
         !BmpHoldsPixels(platform::NativePath(alphaName).c_str(), width, height))) {
        LogMessage("Size calculations do not match\n");
        return 0;
    }
    slot = platform::Surface::Create(width, height, format, levels);
    if (!slot) {
        LogMessage("Failed creating tex surface\n");
        return 0;
    }
    // A failed fill keeps the surface in its slot; it goes with the table.
    return kind == TextureAlpha ? FillAlphaTexture(*slot, name, alphaName)
                                : FillTexture(*slot, name);
}

int CreateTexture(platform::SurfaceRef& slot, const char* name, const char* alphaName,
                  uint32_t kind) {
    if (kind == TextureAlpha) {
        LogMessage("Creating alpha channel texture from %s, %s\n", name, alphaName);
    } else {
        LogMessage("Creating regular texture from %s\n", name);
    }
    const uint32_t levels = CountMipLevels(name, alphaName, kind);
    LogMessage("%u mip levels\n", levels);
    if (!CreateTextureSurface(slot, name, alphaName, levels, kind)) return 0;
    // `levels` includes the top, so 1 leaves nothing to fill. When a mip level fails, the result
    // is 0 although the slot keeps its surface.
    return levels == 1 || FillMipLevels(slot, name, alphaName, levels, kind);
}

int LoadTextures(const Level& level) {
    // Any earlier surfaces are dropped here. The table keeps this size during the loop, so the
    // slot references handed to CreateTexture stay valid.
    textureSurfaces.assign(level.textureCount, nullptr);
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        const char* name = level.textureNames[i].text;
        // As the companion name has no folder, it is looked up directly in the working directory
        // even when the texture's own name has one.
        const std::string alphaName = AlphaCompanionName(name);
        const int made =
            LevelFileExists(alphaName)
                ? CreateTexture(textureSurfaces[i], name, alphaName.c_str(), TextureAlpha)
                : CreateTexture(textureSurfaces[i], name, nullptr, TextureRegular);
        if (!made) return 0;
    }
    // The logo is decoration: without it, or when its file cannot be loaded into it, the
    // frames simply show none rather than an empty box.
    logoSurface =
        platform::Surface::Create(kLogoWidth, kLogoHeight, platform::PixelFormat::Rgb565());
    if (logoSurface && !LoadRawImage(*logoSurface, platform::ProgramFileOr(kLogoFile).c_str())) {
        logoSurface.reset();
    }
    return 1;
}

void ReleaseTextures() {
    // Assigning a fresh vector gives back the table's storage as well, which clear() would keep.
    textureSurfaces = std::vector<platform::SurfaceRef>();
    logoSurface.reset();
}


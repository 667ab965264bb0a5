#include "lightmap/lightmap_name_clash.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "level/level.h"
#include "level/textures.h"
#include "lightmap/lightmap.h"
#include "platform/native_path.h"

namespace {

namespace fs = std::filesystem;

constexpr char kMipFolder[] = "Mips";

// Whether the level's name for a file, opened as texture loading opens it, finds `target`:
// the same file, or, while nothing of that name exists, the one its search ignoring letter
// case would find once the target is written.
bool Finds(const std::string& name, const fs::path& target) {
    std::error_code error;
    const fs::path found =
        fs::weakly_canonical(fs::current_path() / platform::NativePath(name.c_str()), error);
    if (error) return false;
    if (fs::exists(found, error)) return found == target;
    return strcasecmp(found.c_str(), target.c_str()) == 0;
}

// The texture entries that are no lit object's lightmap. An entry that is both, an object's
// lightmap drawn as another's base texture, is the lightmap's own: the level asks for it.
std::vector<bool> BaseTextures(const Level& level) {
    std::vector<bool> base(level.textureCount, true);
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        if (lightmaps[i].textureIndex < level.textureCount) base[lightmaps[i].textureIndex] = false;
    }
    return base;
}

// The mip numbers ("%02u", from 1) a file in the mip folder may stand for: the leading digits
// of its name inside that folder, each split that formats back to itself.
std::vector<std::string> MipNumbers(const fs::path& target) {
    const std::string inside = target.lexically_relative(fs::current_path()).string();
    const size_t slash = inside.find('/');
    if (slash != strlen(kMipFolder) || strncasecmp(inside.c_str(), kMipFolder, slash) != 0) {
        return {};
    }
    const std::string rest = inside.substr(slash + 1);
    std::vector<std::string> numbers;
    size_t digits = 0;
    while (digits < rest.size() && isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    for (size_t length = 2; length <= digits && length <= 10; ++length) {
        const std::string number = rest.substr(0, length);
        const unsigned long value = std::stoul(number);
        char formatted[16];
        snprintf(formatted, sizeof formatted, "%02lu", value);
        if (value > 0 && number == formatted) numbers.push_back(number);
    }
    return numbers;
}

}  // namespace

std::string LightmapNameClash(const fs::path& target) {
    const Level& level = TheLevel();
    const std::vector<bool> base = BaseTextures(level);
    const std::vector<std::string> mipNumbers = MipNumbers(target);
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        const std::string name = level.textureNames[i].text;
        const std::string alphaName = AlphaCompanionName(name.c_str());
        if (base[i] && Finds(name, target)) return "the base texture " + name;
        if (Finds(alphaName, target)) return "the alpha companion " + alphaName + " of " + name;
        for (const std::string& number : mipNumbers) {
            for (const std::string& picture : {name, alphaName}) {
                if (Finds(std::string(kMipFolder) + "/" + number + picture, target)) {
                    return "mip level " + std::to_string(std::stoul(number)) + " of " + picture;
                }
            }
        }
    }
    return "";
}

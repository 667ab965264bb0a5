/*
 * Finds how many metres one unit of an imported scene stands for, from the metadata assimp leaves
 * on it. A unit factor decides first; without one, the format's name is matched against those
 * known to be in metres. A result of 0 means that no unit is known.
 */
#include "interchange/source_unit.h"

#include <assimp/scene.h>

#include <cstdio>
#include <string_view>

namespace interchange {

namespace {

// What the readers put in the scene's metadata.
constexpr char kFormatKey[] = "SourceAsset_Format";
constexpr char kFbxUnitKey[] = "UnitScaleFactor";
constexpr std::string_view kMetreFormats[] = {"glTF2 Importer", "glTF Importer",
                                              "Collada Importer"};
constexpr double kFbxDefaultMetres = 0.01;

// The metadata value of `key` as a double, whichever floating type the reader stored.
bool NumberOf(const aiMetadata& metadata, const char* key, double& value) {
    float single = 0;
    // Get fails when the stored type differs, so the float try must be followed by the double one.
    if (metadata.Get(key, single)) {
        value = single;
        return true;
    }
    return metadata.Get(key, value);
}

}  // namespace

bool IsSourceUnit(double metresPerUnit) {
    return metresPerUnit == 0 ||
           (metresPerUnit >= kShortestSourceUnit && metresPerUnit <= kLongestSourceUnit);
}

double SourceMetresPerUnit(const aiScene& scene, std::vector<std::string>& warnings) {
    if (!scene.mMetaData) return 0;
    const aiMetadata& metadata = *scene.mMetaData;
    double centimetres = 0;
    if (NumberOf(metadata, kFbxUnitKey, centimetres)) {
        const double metres = centimetres / 100;
        // A factor of 2.54 gives 0.0254 m. A factor of 0 or NaN fails this test and gets the
        // warning, although IsSourceUnit accepts 0 as "none named".
        if (metres >= kShortestSourceUnit && metres <= kLongestSourceUnit) return metres;
        char line[128];
        snprintf(line, sizeof line, "the source's unit (%s %g) is no length; taken as a centimetre",
                 kFbxUnitKey, centimetres);
        warnings.push_back(line);
        return kFbxDefaultMetres;
    }
    aiString format;
    if (!metadata.Get(kFormatKey, format)) return 0;
    for (std::string_view metreFormat : kMetreFormats) {
        if (metreFormat == format.C_Str()) return 1;
    }
    return 0;
}

}  // namespace interchange

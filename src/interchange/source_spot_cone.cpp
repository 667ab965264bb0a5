/*
 * Converts an assimp spot light's cone angles to half-angles in degrees. SpotAnglesOfSource picks
 * the convention from the path's extension, and ReadSpotCone folds halving and the radian
 * conversion into one factor.
 */
#include "interchange/source_spot_cone.h"

#include <assimp/light.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <numbers>

namespace interchange {

SpotAngles SpotAnglesOfSource(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".gltf" || extension == ".glb" ? SpotAngles::Half : SpotAngles::Full;
}

void ReadSpotCone(const aiLight& light, SpotAngles angles, SourceLight& out) {
    // A full angle of pi/2 and a half-angle of pi/4 both come out as 45 degrees.
    const double toHalfDegrees = (angles == SpotAngles::Full ? 0.5 : 1.0) * 180 / std::numbers::pi;
    out.innerConeDegrees = static_cast<float>(light.mAngleInnerCone * toHalfDegrees);
    out.outerConeDegrees = static_cast<float>(light.mAngleOuterCone * toHalfDegrees);
}

}  // namespace interchange

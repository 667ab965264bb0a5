#pragma once

#include <string>

#include "interchange/source_scene.h"

struct aiLight;

namespace interchange {

// How a reader of assimp gives a spot light's cone angles, in radians. assimp's light names
// the full angles of the cone, and its COLLADA reader keeps to that; its glTF 2 reader (5.2)
// stores glTF's half-angles as they are.
enum class SpotAngles { Full, Half };

// The way the reader for the source at `path` gives them: half for glTF (.gltf, .glb), full
// for the others.
SpotAngles SpotAnglesOfSource(const std::string& path);

// Sets the light's inner and outer cone half-angles, in degrees, from assimp's spot light.
void ReadSpotCone(const aiLight& light, SpotAngles angles, SourceLight& out);

}  // namespace interchange

#pragma once

#include <cstdint>

#include "level/level.h"

// Whether an object of the kind-1 array is lit through the given lightmap texture. Objects
// whose own record carries no lightmap coordinates are drawn and cast shadows, but use no
// lightmap.
inline bool UsesLightmap(const LevelObject& object, uint32_t textureIndex) {
    return KindHasLightmap(object.kind) && object.lightmapIndex == textureIndex;
}

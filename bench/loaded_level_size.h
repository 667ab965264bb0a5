// The size of the level loaded now, for counters per texel and per face.

#pragma once

#include <cstddef>

// Every lightmap's texels, covered or not.
size_t LoadedLightmapTexels();
// The level's triangles.
size_t LoadedFaces();

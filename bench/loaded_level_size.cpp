/*
 * Sums over the globals of the level loaded now, so the results hold until the next load.
 */
#include "loaded_level_size.h"

#include "world/level_init.h"
#include "world/level_lightmaps.h"

size_t LoadedLightmapTexels() {
    size_t texels = 0;
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        // Lightmaps are square: a side of 128 adds 16,384 texels.
        texels += size_t{lightmaps[i].size} * lightmaps[i].size;
    }
    return texels;
}

size_t LoadedFaces() {
    size_t faces = 0;
    const Level& level = TheLevel();
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        faces += level.objects[1][o].meshes[0].faceCount;
    }
    return faces;
}

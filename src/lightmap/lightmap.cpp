/*
 * Defines the lightmap tables, null and zero until something fills them.
 */
#include "lightmap/lightmap.h"

std::unique_ptr<Lightmap[]> lightmaps;
uint32_t lightmapCount;
std::unique_ptr<uint32_t[]> lightmapOfTexture;
std::unique_ptr<uint32_t[]> lightmapDirty;

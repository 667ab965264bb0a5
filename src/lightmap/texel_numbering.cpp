/*
 * Keeps running totals of size x size, so lightmaps of sizes 4 and 2 give offsets 0, 16, 20.
 */
#include "lightmap/texel_numbering.h"

TexelNumbering::TexelNumbering(const LightmapTables& tables) : tables_(&tables), offsets_(1, 0) {
    for (uint32_t l = 0; l < tables.lightmapCount; ++l) {
        const uint32_t size = tables.lightmaps[l].size;
        offsets_.push_back(offsets_.back() + static_cast<size_t>(size) * size);
    }
}

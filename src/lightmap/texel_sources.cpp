#include "lightmap/texel_sources.h"

void FindTexelSources(LightmapTexel* texels, uint32_t n) {
    // Judged on coverage alone, so sources found in this pass never chain.
    const auto covered = [&](uint32_t row, uint32_t column) {
        return texels[static_cast<size_t>(row) * n + column].object != nullptr;
    };
    for (uint32_t row = 0; row < n; ++row) {
        for (uint32_t column = 0; column < n; ++column) {
            LightmapTexel& texel = texels[static_cast<size_t>(row) * n + column];
            if (texel.object) continue;
            FindNeighbourSource(n, row, column, covered, texel.sourceRow, texel.sourceColumn);
        }
    }
}

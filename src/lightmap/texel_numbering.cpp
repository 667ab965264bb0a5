#include "lightmap/texel_numbering.h"

#include "lightmap/lightmap.h"

TexelNumbering::TexelNumbering() : offsets_(1, 0) {
    for (uint32_t l = 0; l < lightmapCount; ++l) {
        offsets_.push_back(offsets_.back() +
                           static_cast<size_t>(lightmaps[l].size) * lightmaps[l].size);
    }
}

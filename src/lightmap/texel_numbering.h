#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lightmap/lightmap.h"

// One number for every texel of every lightmap of a level: lightmap 0's texels in
// grid order, then lightmap 1's, and so on. Fields over all the lightmaps (colours, light) are
// flat arrays of three floats (blue, green, red) per number.
class TexelNumbering {
public:
    explicit TexelNumbering(const LightmapTables& tables);

    size_t count() const { return offsets_.back(); }
    const LightmapTables& tables() const { return *tables_; }
    size_t First(uint32_t lightmap) const { return offsets_[lightmap]; }

private:
    const LightmapTables* tables_;
    std::vector<size_t> offsets_;  // one per lightmap, plus the end
};

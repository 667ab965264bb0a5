#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One number for every texel of every lightmap of the loaded level: lightmap 0's texels in
// grid order, then lightmap 1's, and so on. Fields over all the lightmaps (colours, light) are
// flat arrays of three floats (blue, green, red) per number.
class TexelNumbering {
public:
    TexelNumbering();  // from the lightmap tables as they are now

    size_t count() const { return offsets_.back(); }
    size_t First(uint32_t lightmap) const { return offsets_[lightmap]; }

private:
    std::vector<size_t> offsets_;  // one per lightmap, plus the end
};

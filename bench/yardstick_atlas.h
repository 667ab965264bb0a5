#pragma once

#include <string>

#include "real_meshes.h"
#include "unwrap/unwrap.h"

namespace real_meshes {

// The yardstick's unwrap of one mesh as written by xatlas_yardstick/unwrap.mjs, turned into
// our result form so that MeasurePages judges it by the same rules as ours.
struct YardstickAtlas {
    unwrap::UnwrapResult result;
    int atlasCount = 0;  // pages the yardstick used; all are measured as one page
    // xatlas may hand back an atlas larger than the resolution asked for, so UVs are scaled by
    // `side`, the larger of width and height, to keep its texel grid.
    int width = 0, height = 0, side = 0;
    double seconds = 0;
};

// Reads "LXAT"; then as little-endian uint32 the vertex count, triangle count, atlas count,
// width and height; a float64 of seconds; per vertex the source vertex (uint32), then per
// vertex u, v in texels (float32), then three uint32 indices per triangle. Charts are the
// UV-connected islands, since the file does not name them.
bool ReadYardstickAtlas(const std::string& path, const Mesh& mesh, YardstickAtlas& atlas,
                        std::string& error);

// Measures the atlas by our rules on a square page of its side; utilization is then taken
// over the atlas's own width times height.
void MeasureYardstickAtlas(const Mesh& mesh, int gapSearchLimit, YardstickAtlas& atlas);

}  // namespace real_meshes

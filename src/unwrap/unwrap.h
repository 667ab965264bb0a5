#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "unwrap/packing_progress.h"
#include "unwrap/unwrap_report.h"

namespace unwrap {

// A triangle mesh: x, y, z per vertex and three vertex indices per triangle, front faces
// counter-clockwise.
struct UnwrapMesh {
    std::span<const float> positions;
    std::span<const uint32_t> indices;
};

enum class PackMode {
    FixedDensity,  // texelSize world units per texel, as many pages as needed
    FittedPages,   // the highest density at which everything fits in `pages` pages
};

// The most texels a level's lightmap pages may hold in all (16 pages of 4096, 64 of 2048, 256 of
// 1024): beyond it the packer's and the bake's per-texel memory outgrows any machine the
// editor runs on. A layout asking for more is refused, not attempted.
constexpr int64_t kMaxLightmapTexels = int64_t{1} << 28;

// How many pages of `pageSize` texels a side fit within `maxTexels` (at least 1).
int MaxLightmapPages(int pageSize, int64_t maxTexels = kMaxLightmapTexels);

struct UnwrapOptions {
    double hardAngleDegrees = 60;  // adjacent faces bending more than this lie in two charts
    double chartConeDegrees = 50;  // no face of a chart turns further from the chart's normal
    double maxStretch = 2;  // a flattened triangle's singular values stay in [1/max, max]
    int pageSize = 256;     // texels per side, a power of two up to 4096
    int padding = 2;        // empty texels kept between charts
    PackMode mode = PackMode::FittedPages;
    double texelSize = 0.1;  // FixedDensity: world units per texel
    int pages = 1;           // FittedPages: number of pages
    int64_t maxTexels = kMaxLightmapTexels;  // the most texels the pages may hold in all
    // Told on the unwrapping thread how far the packing has got: the first report and the
    // last always, the others at most once per `packingProgressEvery`.
    PackingProgressCallback packingProgress;
    std::chrono::nanoseconds packingProgressEvery = std::chrono::milliseconds(250);
};

// One output vertex: a source vertex as seen from one chart.
struct UnwrapVertex {
    uint32_t source;
    float u, v;
};

// Seams split vertices, so the result is a new vertex list: `indices` holds three entries of
// `vertices` per source triangle, in source order. Front faces stay counter-clockwise in UV
// (u right, v up). Degenerate triangles get chart -1, page 0 and all corners at UV (0, 0),
// which covers no texel.
struct UnwrapResult {
    std::vector<UnwrapVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<int32_t> triangleChart;
    std::vector<int32_t> trianglePage;
    int chartCount = 0;
    int pageCount = 0;
    UnwrapReport report;
};

// Cuts the mesh into charts, flattens and packs them. Throws std::invalid_argument for options
// out of range (more pages than `maxTexels` hold among them), for a texel size whose layout
// would need more pages than that, a position count not a multiple of three, an index count not a multiple of
// three or an index past the last vertex.
UnwrapResult Unwrap(const UnwrapMesh& mesh, const UnwrapOptions& options);

}  // namespace unwrap

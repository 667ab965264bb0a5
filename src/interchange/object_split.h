#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace interchange {

// Faces hold 16-bit vertex indices.
constexpr uint32_t kMaxObjectVertices = 65536;

// The triangles of one level object: all on one lightmap page, using at most `maxVertices`
// distinct vertices.
struct ObjectPiece {
    int32_t page = 0;
    std::vector<uint32_t> triangles;
};

// Splits triangles (given by their ids, three vertex ids each in `cornerVertices`) into
// pieces: one page per piece, whole charts kept together while they fit, and a chart with
// more than `maxVertices` vertices cut between triangles. A triangle's corners always stay in
// one piece. Pieces come in order of page, then chart.
std::vector<ObjectPiece> SplitIntoObjects(std::span<const uint32_t> triangles,
                                          std::span<const uint32_t> cornerVertices,
                                          std::span<const int32_t> trianglePage,
                                          std::span<const int32_t> triangleChart,
                                          uint32_t maxVertices = kMaxObjectVertices);

}  // namespace interchange

/*
 * Groups triangles into level objects that each stay on one lightmap page and within a vertex
 * limit. The triangles are sorted by page and chart, then taken one chart at a time and added
 * greedily to the open piece. A piece is closed when the page changes or the limit would be
 * passed.
 */
#include "interchange/object_split.h"

#include <algorithm>
#include <unordered_set>

namespace interchange {

namespace {

// Counts the distinct vertices a piece holds, and how many a triangle would add.
class VertexSet {
public:
    uint32_t size() const { return static_cast<uint32_t>(vertices_.size()); }
    // Counts a corner repeated within the triangle once: corners 7, 7, 9 add at most two vertices.
    uint32_t NewCorners(const uint32_t* corners) const {
        uint32_t count = 0;
        for (int k = 0; k < 3; ++k) {
            const bool repeated = (k > 0 && corners[k] == corners[0]) || (k > 1 && corners[k] == corners[1]);
            if (!repeated && !vertices_.count(corners[k])) ++count;
        }
        return count;
    }
    void Add(const uint32_t* corners) { vertices_.insert(corners, corners + 3); }
    void Clear() { vertices_.clear(); }

private:
    std::unordered_set<uint32_t> vertices_;
};

}  // namespace

std::vector<ObjectPiece> SplitIntoObjects(std::span<const uint32_t> triangles,
                                          std::span<const uint32_t> cornerVertices,
                                          std::span<const int32_t> trianglePage,
                                          std::span<const int32_t> triangleChart,
                                          uint32_t maxVertices) {
    // The ids index the page and chart tables directly and cornerVertices in threes. The stable
    // sort keeps the given order inside a chart.
    std::vector<uint32_t> order(triangles.begin(), triangles.end());
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        if (trianglePage[a] != trianglePage[b]) return trianglePage[a] < trianglePage[b];
        return triangleChart[a] < triangleChart[b];
    });

    std::vector<ObjectPiece> pieces;
    ObjectPiece piece;
    VertexSet used;
    // Resets the page to 0 too, so the caller must set it again. An empty piece is not stored.
    auto flush = [&] {
        if (!piece.triangles.empty()) pieces.push_back(std::move(piece));
        piece = ObjectPiece{};
        used.Clear();
    };
    for (size_t start = 0; start < order.size();) {
        const int32_t page = trianglePage[order[start]], chart = triangleChart[order[start]];
        size_t end = start;
        VertexSet chartVertices;
        while (end < order.size() && trianglePage[order[end]] == page &&
               triangleChart[order[end]] == chart) {
            chartVertices.Add(&cornerVertices[3ull * order[end]]);
            ++end;
        }
        // Vertices shared with the open piece are counted twice here, so a piece may close early
        // but never overflows.
        if (!piece.triangles.empty() &&
            (piece.page != page || used.size() + chartVertices.size() > maxVertices)) {
            flush();
        }
        piece.page = page;
        for (size_t i = start; i < end; ++i) {
            const uint32_t* corners = &cornerVertices[3ull * order[i]];
            // Only a chart larger than a whole object gets here with a full piece.
            if (used.size() + used.NewCorners(corners) > maxVertices) {
                flush();
                piece.page = page;
            }
            used.Add(corners);
            piece.triangles.push_back(order[i]);
        }
        start = end;
    }
    flush();
    return pieces;
}

}  // namespace interchange

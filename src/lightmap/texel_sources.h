#pragma once

#include <cstdint>

#include "lightmap/lightmap.h"

// Looks for a neighbour of (row, column) in an n x n grid that `usable(row, column)` accepts:
// at distance 1, then 2; at each distance up, down, left, right, then up-left, up-right,
// down-right, down-left. Straight neighbours may lie in row or column 0, diagonal ones only
// from row 1 and column 1 on. Returns true and the first one found.
template <typename Usable>
bool FindNeighbourSource(uint32_t n, uint32_t row, uint32_t column, Usable usable,
                         uint32_t& sourceRow, uint32_t& sourceColumn) {
    const int64_t r = row, c = column, size = n;
    for (int64_t k = 1; k <= 2; ++k) {
        const struct {
            int64_t row, column;
            bool counts;
        } candidates[8] = {
            {r - k, c, r - k >= 0},
            {r + k, c, r + k < size},
            {r, c - k, c - k >= 0},
            {r, c + k, c + k < size},
            {r - k, c - k, c - k >= 1 && r - k >= 1},
            {r - k, c + k, c + k < size && r - k >= 1},
            {r + k, c + k, c + k < size && r + k < size},
            {r + k, c - k, c - k >= 1 && r + k < size},
        };
        for (const auto& candidate : candidates) {
            const auto candidateRow = static_cast<uint32_t>(candidate.row);
            const auto candidateColumn = static_cast<uint32_t>(candidate.column);
            if (candidate.counts && usable(candidateRow, candidateColumn)) {
                sourceRow = candidateRow;
                sourceColumn = candidateColumn;
                return true;
            }
        }
    }
    return false;
}

// Gives every uncovered texel of an n x n grid the nearest covered texel whose colour it
// borrows; one without a covered candidate keeps source (0, 0).
void FindTexelSources(LightmapTexel* texels, uint32_t n);

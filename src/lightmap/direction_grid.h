#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "level/level.h"
#include "lightmap/face_sides.h"

// A face that may block a segment from a grid's origin.
struct BlockerCandidate {
    uint32_t reach;     // index into the FaceReaches() the grid was built from: search order
    float nearSquared;  // no point where the face can block lies nearer the origin than this root
};

// What the hit test can do with a face: never block (no area in its plane axes), block
// anywhere (too thin to bound), or block only inside a box.
enum class FaceShape { Never, Anywhere, Boxed };

// One face of the kind-1 objects with where it can block; the same for every grid.
struct FaceReach {
    uint32_t object;
    uint32_t face;
    FaceShape shape;
    double box[6];  // min x, y, z, max x, y, z; boxed faces only
};

// Every face of the kind-1 objects of the level that can block at all, in object order, then
// face order.
std::vector<FaceReach> FaceReaches(const Level& level);

// The faces of the kind-1 objects of a level that can block a segment from one origin (a
// light), sorted by the direction they lie in: the six sides of a cube around the origin, each
// cut into a square of cells. A face lands in every cell whose directions may lead from the
// origin to a point where it blocks; faces with the origin behind them, which never block
// from there with their front side only, land nowhere unless both sides block. Every list runs in object order, then face order, the order of
// the plain search.
class DirectionGrid {
public:
    // From the level's FaceReaches(), for searches in which `sides` of a face block; the level
    // must not change while the grid is in use.
    void Build(const Level& level, const float origin[3], const std::vector<FaceReach>& faces,
               FaceSides sides = FaceSides::Front);

    // The same for segments that end inside `reach` (min x, y, z, max x, y, z; it must hold
    // the origin): faces that cannot block any of them are left out.
    void Build(const Level& level, const float origin[3], const std::vector<FaceReach>& faces,
               const float reach[6], FaceSides sides = FaceSides::Front);

    const float* origin() const { return origin_; }

    // Whether the grid serves segments from its origin to `to`.
    bool Serves(const float to[3]) const {
        for (int axis = 0; axis < 3; ++axis) {
            if (!(to[axis] >= reach_[axis] && to[axis] <= reach_[axis + 3])) return false;
        }
        return true;
    }

    // Bytes the grid holds.
    size_t MemoryBytes() const;

    // The faces that may block a segment along `direction` (not zero, every part a plain
    // number) in two lists, each in search order: those of its cell, and thin faces that
    // have no box to sort by and may block anywhere.
    std::span<const BlockerCandidate> InCell(const float direction[3]) const;
    std::span<const BlockerCandidate> Anywhere() const { return anywhere_; }

private:
    float origin_[3] = {};
    float reach_[6] = {};
    int cellsPerSide_ = 0;
    std::vector<uint32_t> cellStart_;                 // one per cell, plus the end
    std::unique_ptr<BlockerCandidate[]> candidates_;  // the cells' lists one after the other
    std::vector<BlockerCandidate> anywhere_;
};

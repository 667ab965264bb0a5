#pragma once

#include <cstdint>
#include <vector>

#include "level/face_plane.h"
#include "level/level.h"
#include "lightmap/face_sides.h"

// Where a ray first meets a face from its front side.
struct RayHit {
    uint32_t object;   // index into the kind-1 objects
    uint32_t face;     // face of its first mesh
    float distance;    // along the unit direction
    float weights[3];  // barycentric weights of the face's three corners at the hit
    bool front;        // false: the face was met from behind, from inside a solid
};

// A bounding-volume hierarchy over every face of the kind-1 objects of a level, for the
// bake's options beyond direct light: nearest hits for gathered and occlusion rays, and
// segment tests for rays from points spread over a light. Segments are blocked by the sides
// of a face the shadow search blocks with; nearest hits stop at a face met from either side. The
// level must not change while the scene is in use; every query is read-only, so any number of
// threads may share one.
class RayScene {
public:
    explicit RayScene(const Level& level, FaceSides segmentSides = FaceSides::Front);

    const Level& level() const { return *level_; }

    // The nearest face along origin + t x direction (a unit vector) for 0 < t < maxDistance.
    // A face met from behind stops the ray too (RayHit::front false): such a ray started
    // inside a solid, under an object standing on the surface, or where both sides of faces
    // block shadows, met the unlit back of a wall; either way it sees no light there.
    bool NearestHit(const float origin[3], const float direction[3], float maxDistance,
                    RayHit& hit) const;

    // Whether a face blocks the segment from `from` to `to` by the shadow search's own face
    // test (FaceBlocksSegment with the scene's sides), so a blocked segment here is one the
    // shadow rays would see.
    bool SegmentBlocked(const float from[3], const float to[3]) const;

    // The same, trying first the face that blocked the last segment of the same `hint` (which
    // starts as kNoHint); segments near each other tend to be blocked by the same face.
    static constexpr uint32_t kNoHint = ~0u;
    bool SegmentBlocked(const float from[3], const float to[3], uint32_t& hint) const;

private:
    // A face with what the tree's build and the segment tests read.
    struct Triangle {
        float corner[3];    // the first corner
        float edges[2][3];  // to the second and third corners
        float normal[3];
        const FacePlane* plane;
        const MeshVertex* vertices[3];
        uint32_t object;
        uint32_t face;
        float box[6];
        float centre[3];
    };
    // What a nearest-hit test reads of a triangle, in one cache line, in the triangles' order.
    struct alignas(64) HitFace {
        float corner[3];
        float edges[2][3];
        float normal[3];
        uint32_t object;
        uint32_t face;
    };
    struct Node {
        float box[6];
        uint32_t first;  // leaf: first triangle; inner node: its second child
        uint32_t count;  // triangles of a leaf, 0 for an inner node (first child follows it)
    };

    // An inner node's two children as the traversal reads them, in one cache line: their
    // boxes lane by lane, per axis the first child's low side, the second's, then their high
    // sides, so four-wide arithmetic meets both boxes at once; and what each child is, an
    // inner node (its index into children_, count 0) or a leaf (its first triangle and count).
    struct alignas(64) Children {
        float slabs[3][4];
        uint32_t ref[2];
        uint16_t count[2];  // a leaf holds at most kLeafFaces
    };

    uint32_t Split(uint32_t first, uint32_t count, uint32_t depth);
    void GatherChildren();
    void GatherHitFaces();
    template <FaceSides kSides>
    bool Blocks(const Triangle& triangle, const float from[3], const float D[3]) const;
    template <FaceSides kSides>
    bool SidesBlock(const float from[3], const float to[3], uint32_t& hint) const;
    template <typename Visit>
    void Traverse(const float origin[3], const float inverse[3], float& maxT, Visit visit) const;

    const Level* level_;
    FaceSides segmentSides_;
    std::vector<Triangle> triangles_;
    std::vector<HitFace> hitFaces_;
    std::vector<Node> nodes_;
    std::vector<Children> children_;
    uint32_t rootRef_ = 0, rootCount_ = 0;  // the root as a child (see Children)
    float extent_ = 0;                      // the diagonal of the box around every face
};

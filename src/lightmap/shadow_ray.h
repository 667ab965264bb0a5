#pragma once

#include <cstdint>

#include "level/level.h"
#include "lightmap/face_sides.h"
#include "lights/light.h"

class ShadowIndex;

// The last face that blocked a shadow ray. Neighbouring texels tend to be blocked by the same
// face, so every ray tries it before the full search. It points into the loaded level.
struct ShadowCache {
    const FacePlane* plane;  // null while empty
    const MeshVertex* vertices[3];
};

// A shadow cache with its counters, whether rays are cast at all and the build's index to
// search them through. The cache and the counters carry from build to build: their owner is
// the bake's caller (the editor keeps one for the loaded level, shadowCache with cacheHits and
// cacheMisses), which hands them to every bake. A thread that lights texels ahead of the build
// keeps one of its own, which the build reconciles later.
struct ShadowState {
    ShadowCache cache;
    uint32_t hits;
    uint32_t misses;
    bool castsRays = true;
    const ShadowIndex* index = nullptr;  // null: every ray takes the plain search
    FaceSides sides = FaceSides::Front;  // the sides of a face that block
    // Where in the index's search order the cached face stands, while the cache still holds
    // `reachOf`, the face this state's last full search through the index found.
    const FacePlane* reachOf = nullptr;
    uint32_t reach = 0;
};

// 1 when a face of a kind-1 object of the level blocks the segment from the light at `from`
// to the texel at `to` with one of the state's sides; tries the state's cache first and counts
// the blocked ray in its hits or misses. The plain search, whatever the state's index.
int IsOccluded(const Level& level, const float from[3], const float to[3], ShadowState& state);

// The same for the segment from the light to `to`, searched through the state's index where
// it has a grid for the light; for a sun, the plain search of the segment from far toward the
// sun (lightmap/sun_light.h).
int IsOccluded(const Level& level, const Light& light, const float to[3], ShadowState& state);

// 1 when the line origin + t x direction, for any t, enters the box (min x, y, z, max x, y, z)
// strictly inside one of the faces turned toward the origin side.
int LineCrossesBox(const float origin[3], const float direction[3], const float box[6]);

// 1 when a face of the mesh turned toward the light blocks the segment; the first such face
// in face order becomes the cached blocker.
int SegmentHitsMeshFaces(const float origin[3], const float direction[3],
                         const float unitDirection[3], const Mesh& mesh, ShadowCache& cache);

// The first face of the mesh, in face order, turned toward the light (with either side when
// both block) that blocks the segment, or -1; the cache is not touched.
template <FaceSides kSides = FaceSides::Front>
int64_t FirstBlockingMeshFace(const float origin[3], const float direction[3],
                              const float unitDirection[3], const Mesh& mesh);

// 1 when the face blocks the segment from its front side; the face then becomes the cached
// blocker.
int SegmentHitsFace(const float origin[3], const float direction[3], const FacePlane& plane,
                    const MeshVertex& vertex0, const MeshVertex& vertex1, const MeshVertex& vertex2,
                    ShadowCache& cache);

// SegmentHitsFace without touching the cache; with both sides, a face seen from behind blocks
// as the same face turned round would (the same hit point, the same weights).
template <FaceSides kSides = FaceSides::Front>
int FaceBlocksSegment(const float origin[3], const float direction[3], const FacePlane& plane,
                      const MeshVertex& vertex0, const MeshVertex& vertex1,
                      const MeshVertex& vertex2);

// The origin's height over the face's plane as the hit test works it out: a face blocks only
// segments that start in front of it, where this is above 0, or with both sides also behind
// it, below 0.
inline double HeightOverPlane(const float origin[3], const FacePlane& plane) {
    const float* n = plane.normal;
    return double{origin[1]} * n[1] + double{origin[0]} * n[0] + double{origin[2]} * n[2] +
           plane.distance;
}

// Whether the face is turned toward the light along the ray; with its front side only, only
// those can block it. With both sides, whether either side is: the ray does not run along it.
template <FaceSides kSides = FaceSides::Front>
inline bool FacesTheLight(const FacePlane& plane, const float unitDirection[3]) {
    const double facing = double{plane.normal[0]} * unitDirection[0] +
                          double{plane.normal[1]} * unitDirection[1] +
                          double{plane.normal[2]} * unitDirection[2];
    return SideCanBlock<kSides>(facing);
}

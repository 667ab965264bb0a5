#pragma once

#include <cstdint>

#include "level/level.h"

// The last face that blocked a shadow ray. Neighbouring texels tend to be blocked by the same
// face, so every ray tries it before the full search. It points into the loaded level.
struct ShadowCache {
    const FacePlane* plane;  // null while empty
    const MeshVertex* vertices[3];
};

extern ShadowCache shadowCache;
extern uint32_t cacheHits;    // blocked rays whose blocker was the cached face
extern uint32_t cacheMisses;  // blocked rays whose blocker the full search found
extern uint32_t shadowsOff;   // 1: no lightmap calculation casts shadow rays

// Empties the cache; the level its face pointed into is going away.
void ForgetShadowCache();

// 1 when a face of a kind-1 object blocks the segment from the light at `from` to the texel
// at `to`; counts the blocked ray in cacheHits or cacheMisses.
int IsOccluded(const float from[3], const float to[3]);

// 1 when the line origin + t x direction, for any t, enters the box (min x, y, z, max x, y, z)
// strictly inside one of the faces turned toward the origin side.
int LineCrossesBox(const float origin[3], const float direction[3], const float box[6]);

// 1 when a face of the mesh turned toward the light blocks the segment.
int SegmentHitsMeshFaces(const float origin[3], const float direction[3],
                         const float unitDirection[3], const Mesh& mesh);

// 1 when the face blocks the segment from its front side; the face then becomes the cached
// blocker.
int SegmentHitsFace(const float origin[3], const float direction[3], const FacePlane& plane,
                    const MeshVertex& vertex0, const MeshVertex& vertex1,
                    const MeshVertex& vertex2);

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/level.h"

// A bounding-volume hierarchy over the faces of one mesh, answering which face the plain
// face-by-face search would find first.
class MeshFaceHierarchy {
public:
    void Build(const Mesh& mesh);

    // Same answer and side effect as SegmentHitsMeshFaces: the lowest-numbered face turned
    // toward the light that blocks the segment becomes the cached blocker.
    int SegmentHitsFaces(const float origin[3], const float direction[3],
                         const float unitDirection[3], const Mesh& mesh) const;

private:
    struct Node {
        float min[3], max[3];
        uint32_t first;  // leaf: first entry in faces_; inner: index of the left child
        uint32_t count;  // leaf: number of faces; inner: 0
    };
    std::vector<Node> nodes_;
    std::vector<uint32_t> faces_;
    std::vector<uint32_t> anywhere_;  // faces too thin to box safely, tried on every ray
};

// While one lives, IsOccluded searches the kind-1 meshes of TheLevel() through their
// hierarchies, built at construction. The level must not change meanwhile.
class ScopedShadowIndex {
public:
    ScopedShadowIndex();
    ~ScopedShadowIndex();
    ScopedShadowIndex(const ScopedShadowIndex&) = delete;
    ScopedShadowIndex& operator=(const ScopedShadowIndex&) = delete;
};

// The hierarchy of kind-1 object i, or null while no index is in use.
const MeshFaceHierarchy* ShadowHierarchyOf(uint32_t object);

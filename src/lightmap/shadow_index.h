#pragma once

#include <cstdint>
#include <vector>

#include "level/level.h"
#include "lightmap/box_tree.h"

// The faces of one mesh in a box hierarchy, answering which face the plain face-by-face
// search would find first.
class MeshFaceHierarchy {
public:
    void Build(const Mesh& mesh);

    // Whether any face of the mesh could block a segment within the box; false when none can
    // block anything. A face too thin to box makes the box infinite.
    bool Reach(float box[6]) const;

    // Same answer as FirstBlockingMeshFace: the lowest-numbered face turned toward the light
    // that blocks the segment, or -1.
    int64_t FirstBlockingFace(const float origin[3], const float direction[3],
                              const float unitDirection[3], const Mesh& mesh) const;

private:
    BoxTree faces_;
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

// Fills `objects`, in array order, with the kind-1 objects that have a face that could block
// the segment from `origin` along `direction`; every other object surely blocks nothing.
// Returns false, with nothing filled, while no index is in use.
bool ShadowCandidates(const float origin[3], const float direction[3],
                      std::vector<uint32_t>& objects);

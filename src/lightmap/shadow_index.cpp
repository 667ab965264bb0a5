#include "lightmap/shadow_index.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "lightmap/shadow_test.h"
#include "shell/log.h"

namespace {

// SegmentHitsFace rounds its hit point and barycentric weights, so it can accept points a
// little outside a face; boxes grow by this fraction of the face's extent. Faces whose area
// in their plane axes is tiny against that extent have no such bound and are tried always.
constexpr double kFaceMargin = 3e-3;
constexpr double kThinArea = 1e-6;
// Rounding of the hit point along the ray, relative to the ray's coordinates.
constexpr double kRayMargin = 1e-5;

double Coordinate(const MeshVertex& vertex, uint32_t axis) {
    return axis == 0 ? vertex.x : axis == 1 ? vertex.y : vertex.z;
}

enum class FaceShape { Never, Anywhere, Boxed };

// Sorts a face by what SegmentHitsFace can do with it; a boxed face gets its grown box.
FaceShape ShapeOf(const Mesh& mesh, uint32_t face, float box[6]) {
    const uint16_t* index = mesh.faces[face].indices;
    const MeshVertex* v[3] = {&mesh.vertices[index[0]], &mesh.vertices[index[1]],
                              &mesh.vertices[index[2]]};
    const FacePlane& plane = mesh.facePlanes[face];
    const uint32_t a = plane.planeAxis1, b = plane.planeAxis2;
    const double e1a = Coordinate(*v[1], a) - Coordinate(*v[0], a);
    const double e1b = Coordinate(*v[1], b) - Coordinate(*v[0], b);
    const double e2a = Coordinate(*v[2], a) - Coordinate(*v[0], a);
    const double e2b = Coordinate(*v[2], b) - Coordinate(*v[0], b);
    // The very determinant SegmentHitsFace refuses at zero.
    if (static_cast<float>(e2b * e1a - e2a * e1b) == 0) return FaceShape::Never;
    double low[3], high[3], extent = 0, magnitude = 1;
    for (const MeshVertex* vertex : v) {
        for (uint32_t axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(Coordinate(*vertex, axis))) return FaceShape::Anywhere;
        }
    }
    for (uint32_t axis = 0; axis < 3; ++axis) {
        low[axis] = high[axis] = Coordinate(*v[0], axis);
        for (int i = 1; i < 3; ++i) {
            low[axis] = std::min(low[axis], Coordinate(*v[i], axis));
            high[axis] = std::max(high[axis], Coordinate(*v[i], axis));
        }
        extent = std::max(extent, high[axis] - low[axis]);
        magnitude = std::max(magnitude, std::max(std::fabs(low[axis]), std::fabs(high[axis])));
    }
    const double extentAB = std::max(std::max(std::fabs(e1a), std::fabs(e2a)),
                                     std::max(std::fabs(e1b), std::fabs(e2b)));
    if (!(std::fabs(e2b * e1a - e2a * e1b) >= kThinArea * extentAB * extentAB)) {
        return FaceShape::Anywhere;
    }
    const double margin = kFaceMargin * extent + kRayMargin * magnitude;
    for (uint32_t axis = 0; axis < 3; ++axis) {
        box[axis] = static_cast<float>(std::nextafter(low[axis] - margin, -INFINITY));
        box[axis + 3] = static_cast<float>(std::nextafter(high[axis] + margin, INFINITY));
    }
    return FaceShape::Boxed;
}

struct Index {
    std::unique_ptr<MeshFaceHierarchy[]> meshes;
    BoxTree objects;
    std::vector<uint32_t> unbounded;  // objects with a face too thin to box
};

std::unique_ptr<Index> activeIndex;

// The segment as the trees take it, with the rounding allowance of its hit points; false
// for coordinates that are not plain numbers, which only the plain search handles.
bool SegmentOf(const float origin[3], const float direction[3], double o[3], double d[3],
               double& margin) {
    double scale = 1;
    for (int i = 0; i < 3; ++i) {
        o[i] = origin[i];
        d[i] = direction[i];
        scale = std::max(scale, std::fabs(o[i]) + std::fabs(d[i]));
    }
    margin = kRayMargin * scale;
    return std::isfinite(scale);
}

}  // namespace

void MeshFaceHierarchy::Build(const Mesh& mesh) {
    anywhere_.clear();
    std::vector<BoxEntry> boxes;
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        BoxEntry entry{f, {}};
        const FaceShape shape = ShapeOf(mesh, f, entry.box);
        if (shape == FaceShape::Anywhere) anywhere_.push_back(f);
        if (shape == FaceShape::Boxed) boxes.push_back(entry);
    }
    faces_.Build(std::move(boxes));
}

bool MeshFaceHierarchy::Reach(float box[6]) const {
    if (!anywhere_.empty()) {
        for (int axis = 0; axis < 3; ++axis) {
            box[axis] = -INFINITY;
            box[axis + 3] = INFINITY;
        }
        return true;
    }
    return faces_.Bounds(box);
}

int64_t MeshFaceHierarchy::FirstBlockingFace(const float origin[3], const float direction[3],
                                             const float unitDirection[3], const Mesh& mesh) const {
    double o[3], d[3], margin;
    if (!SegmentOf(origin, direction, o, d, margin)) {
        return FirstBlockingMeshFace(origin, direction, unitDirection, mesh);
    }
    // Candidates are tried in face order, as the plain search tries them, so the face that
    // ends up cached is the one it would cache.
    static thread_local std::vector<uint32_t> candidates;
    candidates.assign(anywhere_.begin(), anywhere_.end());
    faces_.Collect(o, d, margin, candidates);
    std::sort(candidates.begin(), candidates.end());
    for (uint32_t f : candidates) {
        const FacePlane& plane = mesh.facePlanes[f];
        if (!FacesTheLight(plane, unitDirection)) continue;
        const uint16_t* corner = mesh.faces[f].indices;
        if (FaceBlocksSegment(origin, direction, plane, mesh.vertices[corner[0]],
                              mesh.vertices[corner[1]], mesh.vertices[corner[2]])) {
            return f;
        }
    }
    return -1;
}

ScopedShadowIndex::ScopedShadowIndex() {
    const Level& level = TheLevel();
    const uint32_t count = level.objectCounts[1];
    std::unique_ptr<Index> built(new (std::nothrow) Index);
    if (built) built->meshes.reset(new (std::nothrow) MeshFaceHierarchy[count]);
    if (!built || !built->meshes) {
        LogMessage("No memory for the shadow index; shadows use the plain search\n");
        return;
    }
    std::vector<BoxEntry> reaches;
    for (uint32_t i = 0; i < count; ++i) {
        MeshFaceHierarchy& mesh = built->meshes[i];
        mesh.Build(level.objects[1][i].meshes[0]);
        BoxEntry entry{i, {}};
        if (!mesh.Reach(entry.box)) continue;
        if (std::isinf(entry.box[0])) {
            built->unbounded.push_back(i);
        } else {
            reaches.push_back(entry);
        }
    }
    built->objects.Build(std::move(reaches));
    activeIndex = std::move(built);
}

ScopedShadowIndex::~ScopedShadowIndex() {
    activeIndex.reset();
}

const MeshFaceHierarchy* ShadowHierarchyOf(uint32_t object) {
    return activeIndex ? &activeIndex->meshes[object] : nullptr;
}

bool ShadowCandidates(const float origin[3], const float direction[3],
                      std::vector<uint32_t>& objects) {
    objects.clear();
    double o[3], d[3], margin;
    if (!activeIndex || !SegmentOf(origin, direction, o, d, margin)) return false;
    objects.assign(activeIndex->unbounded.begin(), activeIndex->unbounded.end());
    activeIndex->objects.Collect(o, d, margin, objects);
    std::sort(objects.begin(), objects.end());
    return true;
}

#include "lightmap/shadow_index.h"

#include <algorithm>
#include <cmath>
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
constexpr uint32_t kLeafSize = 4;

std::unique_ptr<MeshFaceHierarchy[]> hierarchies;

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

// The segment origin + t x direction, t in [0, 1], against a box grown by `margin`.
bool SegmentMeetsBox(const double o[3], const double d[3], double margin, const float min[3],
                     const float max[3]) {
    double enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const double low = min[axis] - margin, high = max[axis] + margin;
        if (d[axis] == 0) {
            if (o[axis] < low || o[axis] > high) return false;
            continue;
        }
        double t0 = (low - o[axis]) / d[axis], t1 = (high - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

struct FaceBox {
    uint32_t face;
    float box[6];
    float Centre(uint32_t axis) const { return box[axis] + box[axis + 3]; }
};

}  // namespace

void MeshFaceHierarchy::Build(const Mesh& mesh) {
    nodes_.clear();
    faces_.clear();
    anywhere_.clear();
    std::vector<FaceBox> boxes;
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        FaceBox entry{f, {}};
        const FaceShape shape = ShapeOf(mesh, f, entry.box);
        if (shape == FaceShape::Anywhere) anywhere_.push_back(f);
        if (shape == FaceShape::Boxed) boxes.push_back(entry);
    }
    if (boxes.empty()) return;
    nodes_.reserve(2 * boxes.size());
    nodes_.push_back({});
    struct Pending {
        uint32_t node, first, count;
    };
    std::vector<Pending> pending = {{0, 0, static_cast<uint32_t>(boxes.size())}};
    while (!pending.empty()) {
        const Pending task = pending.back();
        pending.pop_back();
        Node& node = nodes_[task.node];
        for (uint32_t axis = 0; axis < 3; ++axis) {
            node.min[axis] = boxes[task.first].box[axis];
            node.max[axis] = boxes[task.first].box[axis + 3];
            for (uint32_t i = task.first + 1; i < task.first + task.count; ++i) {
                node.min[axis] = std::min(node.min[axis], boxes[i].box[axis]);
                node.max[axis] = std::max(node.max[axis], boxes[i].box[axis + 3]);
            }
        }
        if (task.count <= kLeafSize) {
            node.first = static_cast<uint32_t>(faces_.size());
            node.count = task.count;
            for (uint32_t i = task.first; i < task.first + task.count; ++i) {
                faces_.push_back(boxes[i].face);
            }
            continue;
        }
        uint32_t axis = 0;
        for (uint32_t a = 1; a < 3; ++a) {
            if (node.max[a] - node.min[a] > node.max[axis] - node.min[axis]) axis = a;
        }
        const uint32_t half = task.count / 2;
        std::nth_element(
            boxes.begin() + task.first, boxes.begin() + task.first + half,
            boxes.begin() + task.first + task.count,
            [axis](const FaceBox& x, const FaceBox& y) { return x.Centre(axis) < y.Centre(axis); });
        const auto left = static_cast<uint32_t>(nodes_.size());
        node.first = left;
        node.count = 0;
        nodes_.push_back({});
        nodes_.push_back({});
        pending.push_back({left, task.first, half});
        pending.push_back({left + 1, task.first + half, task.count - half});
    }
}

int MeshFaceHierarchy::SegmentHitsFaces(const float origin[3], const float direction[3],
                                        const float unitDirection[3], const Mesh& mesh) const {
    double o[3], d[3], scale = 1;
    for (int i = 0; i < 3; ++i) {
        o[i] = origin[i];
        d[i] = direction[i];
        scale = std::max(scale, std::fabs(o[i]) + std::fabs(d[i]));
    }
    if (!std::isfinite(scale)) return SegmentHitsMeshFaces(origin, direction, unitDirection, mesh);
    const double margin = kRayMargin * scale;

    // Candidates are tried in face order, as the plain search tries them, so the face that
    // ends up cached is the one it would cache.
    static thread_local std::vector<uint32_t> candidates;
    static thread_local std::vector<uint32_t> stack;
    candidates.assign(anywhere_.begin(), anywhere_.end());
    stack.clear();
    if (!nodes_.empty()) stack.push_back(0);
    while (!stack.empty()) {
        const Node& node = nodes_[stack.back()];
        stack.pop_back();
        if (!SegmentMeetsBox(o, d, margin, node.min, node.max)) continue;
        if (node.count == 0) {
            stack.push_back(node.first);
            stack.push_back(node.first + 1);
        } else {
            candidates.insert(candidates.end(), faces_.begin() + node.first,
                              faces_.begin() + node.first + node.count);
        }
    }
    std::sort(candidates.begin(), candidates.end());
    for (uint32_t f : candidates) {
        const FacePlane& plane = mesh.facePlanes[f];
        const double facing = double{plane.normal[0]} * unitDirection[0] +
                              double{plane.normal[1]} * unitDirection[1] +
                              double{plane.normal[2]} * unitDirection[2];
        if (!(facing < 0)) continue;
        const uint16_t* index = mesh.faces[f].indices;
        if (SegmentHitsFace(origin, direction, plane, mesh.vertices[index[0]],
                            mesh.vertices[index[1]], mesh.vertices[index[2]])) {
            return 1;
        }
    }
    return 0;
}

ScopedShadowIndex::ScopedShadowIndex() {
    const Level& level = TheLevel();
    const uint32_t count = level.objectCounts[1];
    std::unique_ptr<MeshFaceHierarchy[]> built(new (std::nothrow) MeshFaceHierarchy[count]);
    if (!built) {
        LogMessage("No memory for the shadow index; shadows use the plain search\n");
        return;
    }
    for (uint32_t i = 0; i < count; ++i) built[i].Build(level.objects[1][i].meshes[0]);
    hierarchies = std::move(built);
}

ScopedShadowIndex::~ScopedShadowIndex() {
    hierarchies.reset();
}

const MeshFaceHierarchy* ShadowHierarchyOf(uint32_t object) {
    return hierarchies ? &hierarchies[object] : nullptr;
}

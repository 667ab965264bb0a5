#include "lightmap/ray_scene.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "lightmap/shadow_ray.h"

namespace {

constexpr uint32_t kLeafFaces = 4;

const MeshVertex& Corner(const Mesh& mesh, uint32_t face, int corner) {
    return mesh.vertices[mesh.faces[face].indices[corner]];
}

// The ray's entry into the box, or -1 when it misses it within (0, maxT). A slab the ray runs
// along one of its faces gives 0 x infinity, not a number, and every comparison with that is
// false: such a slab bounds nothing.
inline float EntryDistance(const float box[6], const float origin[3], const float inverse[3],
                           float maxT) {
    float near = 0, far = maxT;
    for (int a = 0; a < 3; ++a) {
        float t0 = (box[a] - origin[a]) * inverse[a];
        float t1 = (box[a + 3] - origin[a]) * inverse[a];
        if (t0 > t1) std::swap(t0, t1);
        near = t0 > near ? t0 : near;
        far = t1 < far ? t1 : far;
    }
    return near <= far ? near : -1;
}

}  // namespace

RayScene::RayScene(const Level& level, FaceSides segmentSides)
    : level_(&level), segmentSides_(segmentSides) {
    float all[6] = {INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const Mesh& mesh = level.objects[1][o].meshes[0];
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            Triangle triangle = {};
            triangle.object = o;
            triangle.face = f;
            triangle.plane = &mesh.facePlanes[f];
            std::copy(triangle.plane->normal, triangle.plane->normal + 3, triangle.normal);
            for (int a = 0; a < 3; ++a) {
                triangle.box[a] = INFINITY;
                triangle.box[a + 3] = -INFINITY;
            }
            for (int c = 0; c < 3; ++c) {
                const MeshVertex& v = Corner(mesh, f, c);
                triangle.vertices[c] = &v;
                const float p[3] = {v.x, v.y, v.z};
                for (int a = 0; a < 3; ++a) {
                    if (c == 0)
                        triangle.corner[a] = p[a];
                    else
                        triangle.edges[c - 1][a] = p[a] - triangle.corner[a];
                }
                for (int a = 0; a < 3; ++a) {
                    triangle.box[a] = std::min(triangle.box[a], p[a]);
                    triangle.box[a + 3] = std::max(triangle.box[a + 3], p[a]);
                }
            }
            bool finite = true;
            for (int a = 0; a < 3; ++a) {
                triangle.centre[a] = 0.5f * (triangle.box[a] + triangle.box[a + 3]);
                finite =
                    finite && std::isfinite(triangle.box[a]) && std::isfinite(triangle.box[a + 3]);
                all[a] = std::min(all[a], triangle.box[a]);
                all[a + 3] = std::max(all[a + 3], triangle.box[a + 3]);
            }
            if (finite) triangles_.push_back(triangle);
        }
    }
    if (!triangles_.empty()) {
        const double dx = all[3] - all[0], dy = all[4] - all[1], dz = all[5] - all[2];
        extent_ = static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
        nodes_.reserve(2 * triangles_.size() / kLeafFaces + 1);
        Split(0, static_cast<uint32_t>(triangles_.size()), 0);
        // Boxes widened by a hair, so rounding in the face tests never misses a face at a
        // box's edge.
        for (Node& node : nodes_) {
            for (int a = 0; a < 3; ++a) {
                const float pad =
                    1e-4f * (1.0f + std::fabs(node.box[a]) + std::fabs(node.box[a + 3]));
                node.box[a] -= pad;
                node.box[a + 3] += pad;
            }
        }
        GatherChildren();
        GatherHitFaces();
    }
}

void RayScene::GatherHitFaces() {
    hitFaces_.resize(triangles_.size());
    for (size_t i = 0; i < triangles_.size(); ++i) {
        const Triangle& triangle = triangles_[i];
        HitFace& face = hitFaces_[i];
        std::copy(triangle.corner, triangle.corner + 3, face.corner);
        for (int e = 0; e < 2; ++e)
            std::copy(triangle.edges[e], triangle.edges[e] + 3, face.edges[e]);
        std::copy(triangle.normal, triangle.normal + 3, face.normal);
        face.object = triangle.object;
        face.face = triangle.face;
    }
}

void RayScene::GatherChildren() {
    // Inner nodes numbered in tree order, so a subtree's children lie together as its nodes do.
    std::vector<uint32_t> slot(nodes_.size(), 0);
    uint32_t inner = 0;
    for (uint32_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].count == 0) slot[i] = inner++;
    }
    const auto describe = [&](uint32_t node, uint32_t& ref, auto& count) {
        const bool leaf = nodes_[node].count > 0;
        ref = leaf ? nodes_[node].first : slot[node];
        count =
            static_cast<std::remove_reference_t<decltype(count)>>(leaf ? nodes_[node].count : 0);
    };
    children_.resize(inner);
    for (uint32_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].count > 0) continue;
        Children& children = children_[slot[i]];
        const uint32_t kids[2] = {i + 1, nodes_[i].first};
        for (int a = 0; a < 3; ++a) {
            for (int k = 0; k < 2; ++k) {
                children.slabs[a][k] = nodes_[kids[k]].box[a];
                children.slabs[a][k + 2] = nodes_[kids[k]].box[a + 3];
            }
        }
        for (int k = 0; k < 2; ++k) describe(kids[k], children.ref[k], children.count[k]);
    }
    describe(0, rootRef_, rootCount_);
}

namespace {

constexpr uint32_t kBins = 16;
// Below this depth splits follow the surface area heuristic, from there on the median, so no
// path down the tree is longer than this plus the binary logarithm of the face count.
constexpr uint32_t kMaxSahDepth = 48;

float HalfArea(const float box[6]) {
    const float x = box[3] - box[0], y = box[4] - box[1], z = box[5] - box[2];
    return x * y + y * z + z * x;
}

void Grow(float box[6], const float other[6]) {
    for (int a = 0; a < 3; ++a) {
        box[a] = std::min(box[a], other[a]);
        box[a + 3] = std::max(box[a + 3], other[a + 3]);
    }
}

}  // namespace

// Builds the node of triangles [first, first + count) and below; returns its index. Splits
// where the surface area heuristic puts it among 16 bins of the centres along each axis, so
// levels that mix large and finely cut faces still get tight boxes, and at the median when no
// split pays; the same tree on every run.
uint32_t RayScene::Split(uint32_t first, uint32_t count, uint32_t depth) {
    const uint32_t index = static_cast<uint32_t>(nodes_.size());
    nodes_.push_back(
        {{INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY}, first, count});
    float centres[6] = {INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
    for (uint32_t i = first; i < first + count; ++i) {
        Grow(nodes_[index].box, triangles_[i].box);
        const float* c = triangles_[i].centre;
        const float point[6] = {c[0], c[1], c[2], c[0], c[1], c[2]};
        Grow(centres, point);
    }
    if (count <= kLeafFaces) return index;
    int bestAxis = -1;
    // Deep down the median keeps the tree within the traversal's stack.
    const bool balanced = depth >= kMaxSahDepth;
    uint32_t bestBin = 0;
    float bestCost = HalfArea(nodes_[index].box) * count;
    for (int axis = 0; axis < 3 && !balanced; ++axis) {
        const float low = centres[axis], width = centres[axis + 3] - low;
        if (!(width > 0)) continue;
        float boxes[kBins][6];
        uint32_t counts[kBins] = {};
        for (auto& box : boxes) {
            for (int a = 0; a < 3; ++a) box[a] = INFINITY, box[a + 3] = -INFINITY;
        }
        for (uint32_t i = first; i < first + count; ++i) {
            const uint32_t bin =
                std::min(kBins - 1,
                         static_cast<uint32_t>((triangles_[i].centre[axis] - low) / width * kBins));
            Grow(boxes[bin], triangles_[i].box);
            ++counts[bin];
        }
        float below[kBins][6];
        uint32_t belowCount[kBins];
        for (uint32_t b = 0; b < kBins; ++b) {
            std::copy(boxes[b], boxes[b] + 6, below[b]);
            belowCount[b] = counts[b];
            if (b > 0) Grow(below[b], below[b - 1]), belowCount[b] += belowCount[b - 1];
        }
        float above[6] = {INFINITY, INFINITY, INFINITY, -INFINITY, -INFINITY, -INFINITY};
        uint32_t aboveCount = 0;
        for (uint32_t b = kBins - 1; b > 0; --b) {
            Grow(above, boxes[b]);
            aboveCount += counts[b];
            if (belowCount[b - 1] == 0 || aboveCount == 0) continue;
            const float cost =
                HalfArea(below[b - 1]) * belowCount[b - 1] + HalfArea(above) * aboveCount;
            if (cost < bestCost) bestCost = cost, bestAxis = axis, bestBin = b;
        }
    }
    uint32_t half = count / 2;
    const auto begin = triangles_.begin() + first;
    if (bestAxis >= 0) {
        const float low = centres[bestAxis], width = centres[bestAxis + 3] - low;
        const auto middle = std::partition(begin, begin + count, [&](const Triangle& t) {
            return std::min(kBins - 1, static_cast<uint32_t>((t.centre[bestAxis] - low) / width *
                                                             kBins)) < bestBin;
        });
        half = static_cast<uint32_t>(middle - begin);
    } else {
        int axis = 0;
        for (int a = 1; a < 3; ++a) {
            if (centres[a + 3] - centres[a] > centres[axis + 3] - centres[axis]) axis = a;
        }
        std::nth_element(begin, begin + half, begin + count,
                         [axis](const Triangle& a, const Triangle& b) {
                             if (a.centre[axis] != b.centre[axis]) {
                                 return a.centre[axis] < b.centre[axis];
                             }
                             return a.object != b.object ? a.object < b.object : a.face < b.face;
                         });
    }
    nodes_[index].count = 0;
    Split(first, half, depth + 1);
    const uint32_t second = Split(first + half, count - half, depth + 1);
    nodes_[index].first = second;
    return index;
}

template <typename Visit>
void RayScene::Traverse(const float origin[3], const float inverse[3], float& maxT,
                        Visit visit) const {
    if (nodes_.empty() || EntryDistance(nodes_[0].box, origin, inverse, maxT) < 0) return;
    struct Pending {
        uint32_t ref, count;  // as in Children
        float entry;
    };
    // Each level of the tree leaves at most one node waiting (see kMaxSahDepth).
    Pending stack[128];
    uint32_t depth = 0;
    stack[depth++] = {rootRef_, rootCount_, 0};
    const __m128 from[3] = {_mm_set1_ps(origin[0]), _mm_set1_ps(origin[1]), _mm_set1_ps(origin[2])};
    const __m128 scale[3] = {_mm_set1_ps(inverse[0]), _mm_set1_ps(inverse[1]),
                             _mm_set1_ps(inverse[2])};
    const __m128 missed = _mm_set1_ps(-1.0f);
    while (depth > 0) {
        const Pending pending = stack[--depth];
        if (pending.entry > maxT) continue;
        if (pending.count > 0) {
            for (uint32_t i = pending.ref; i < pending.ref + pending.count; ++i) {
                if (visit(i, maxT)) return;
            }
            continue;
        }
        // EntryDistance for both children, lane by lane the same operations: the slab distances
        // in lanes 0, 1 (low sides) and 2, 3 (high sides), the halves swapped to order each
        // pair, and minps / maxps keep their second operand where a comparison fails, as the
        // scalar test keeps `near` and `far` for a slab that bounds nothing.
        const Children& children = children_[pending.ref];
        __m128 near = _mm_setzero_ps(), far = _mm_set1_ps(maxT);
        for (int a = 0; a < 3; ++a) {
            const __m128 t =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(children.slabs[a]), from[a]), scale[a]);
            const __m128 swapped = _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 0, 3, 2));
            near = _mm_max_ps(_mm_min_ps(swapped, t), near);
            far = _mm_min_ps(_mm_max_ps(t, swapped), far);
        }
        const __m128 meets = _mm_cmple_ps(near, far);
        alignas(16) float entries[4];
        _mm_store_ps(entries, _mm_or_ps(_mm_and_ps(meets, near), _mm_andnot_ps(meets, missed)));
        const float nearFirst = entries[0], nearSecond = entries[1];
        // The nearer child is searched first, so nearest hits shorten the rest of the search.
        const Pending first = {children.ref[0], children.count[0], nearFirst};
        const Pending second = {children.ref[1], children.count[1], nearSecond};
        const bool firstNearer = nearSecond < 0 || (nearFirst >= 0 && nearFirst <= nearSecond);
        const Pending& later = firstNearer ? second : first;
        const Pending& sooner = firstNearer ? first : second;
        if (later.entry >= 0) stack[depth++] = later;
        if (sooner.entry >= 0) stack[depth++] = sooner;
    }
}

bool RayScene::NearestHit(const float origin[3], const float direction[3], float maxDistance,
                          RayHit& hit) const {
    const float inverse[3] = {1.0f / direction[0], 1.0f / direction[1], 1.0f / direction[2]};
    bool found = false;
    float maxT = maxDistance;
    // Hits this close to the origin are the surface the ray leaves from.
    const double nearest = 1e-5 * extent_, slack = 1e-4 * extent_;
    Traverse(origin, inverse, maxT, [&](uint32_t index, float& limit) {
        const HitFace& triangle = hitFaces_[index];
        const float* n = triangle.normal;
        const double facing =
            double{n[0]} * direction[0] + double{n[1]} * direction[1] + double{n[2]} * direction[2];
        if (facing == 0 || std::isnan(facing)) return false;
        const float* a = triangle.corner;
        // The plane's distance first: most faces of a leaf lie beyond the nearest hit so far or
        // behind the origin. Loosely, so the exact test below has the last word.
        const double plane =
            (double{n[0]} * (a[0] - origin[0]) + double{n[1]} * (a[1] - origin[1]) +
             double{n[2]} * (a[2] - origin[2])) /
            facing;
        if (plane < nearest - slack || plane > limit + slack) return false;
        const double e1[3] = {triangle.edges[0][0], triangle.edges[0][1], triangle.edges[0][2]};
        const double e2[3] = {triangle.edges[1][0], triangle.edges[1][1], triangle.edges[1][2]};
        const double d[3] = {direction[0], direction[1], direction[2]};
        const double p[3] = {d[1] * e2[2] - d[2] * e2[1], d[2] * e2[0] - d[0] * e2[2],
                             d[0] * e2[1] - d[1] * e2[0]};
        const double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        if (det == 0) return false;
        const double s[3] = {double{origin[0]} - a[0], double{origin[1]} - a[1],
                             double{origin[2]} - a[2]};
        const double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        if (u < 0 || u > 1) return false;
        const double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                             s[0] * e1[1] - s[1] * e1[0]};
        const double v = (d[0] * q[0] + d[1] * q[1] + d[2] * q[2]) / det;
        if (v < 0 || u + v > 1) return false;
        const double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        if (!(t > nearest && t < limit)) return false;
        limit = static_cast<float>(t);
        hit = {triangle.object,
               triangle.face,
               limit,
               {static_cast<float>(1 - u - v), static_cast<float>(u), static_cast<float>(v)},
               facing < 0};
        found = true;
        return false;
    });
    return found;
}

template <FaceSides kSides>
bool RayScene::Blocks(const Triangle& triangle, const float from[3], const float D[3]) const {
    return FaceBlocksSegment<kSides>(from, D, *triangle.plane, *triangle.vertices[0],
                                     *triangle.vertices[1], *triangle.vertices[2]) != 0;
}

bool RayScene::SegmentBlocked(const float from[3], const float to[3]) const {
    uint32_t hint = kNoHint;
    return SegmentBlocked(from, to, hint);
}

bool RayScene::SegmentBlocked(const float from[3], const float to[3], uint32_t& hint) const {
    if (segmentSides_ == FaceSides::Both) return SidesBlock<FaceSides::Both>(from, to, hint);
    return SidesBlock<FaceSides::Front>(from, to, hint);
}

template <FaceSides kSides>
bool RayScene::SidesBlock(const float from[3], const float to[3], uint32_t& hint) const {
    const float D[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    if (hint != kNoHint && Blocks<kSides>(triangles_[hint], from, D)) return true;
    const float inverse[3] = {1.0f / D[0], 1.0f / D[1], 1.0f / D[2]};
    float maxT = 1.0f;
    bool blocked = false;
    Traverse(from, inverse, maxT, [&](uint32_t index, float&) {
        blocked = Blocks<kSides>(triangles_[index], from, D);
        if (blocked) hint = index;
        return blocked;
    });
    return blocked;
}

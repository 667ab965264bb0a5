#include "lightmap/shadow_ray.h"

#include <cmath>
#include <cstdint>
#include <span>

#include "lightmap/shadow_index.h"
#include "lightmap/sun_light.h"
#include "lights/light_sun_tag.h"

// Products of two floats are exact in double; sums of them are rounded in double and only the
// values named as rounded are stored as floats, so every step below keeps that order.

namespace {

// Blocks closer than this fraction of the segment to either end do not count, so a texel is
// never shadowed by its own face or by a face touching the light.
constexpr double kNearEnd = 0.005;
constexpr double kFarEnd = 0.995;

double Coordinate(const MeshVertex& vertex, uint32_t axis) {
    return axis == 0 ? vertex.x : axis == 1 ? vertex.y : vertex.z;
}

void CacheFace(ShadowCache& cache, const Mesh& mesh, uint32_t face) {
    const uint16_t* index = mesh.faces[face].indices;
    cache = {&mesh.facePlanes[face],
             {&mesh.vertices[index[0]], &mesh.vertices[index[1]], &mesh.vertices[index[2]]}};
}

}  // namespace

template <FaceSides kSides>
int FaceBlocksSegment(const float o[3], const float D[3], const FacePlane& plane,
                      const MeshVertex& vertex0, const MeshVertex& vertex1,
                      const MeshVertex& vertex2) {
    const float* n = plane.normal;
    const double den = double{D[1]} * n[1] + double{D[0]} * n[0] + double{n[2]} * D[2];
    // One-sided: only a face seen from its front blocks. Two-sided, a face seen from behind
    // gives height and den of the other sign, and t below the same.
    if (!SideCanBlock<kSides>(den)) return 0;
    const float t = static_cast<float>(-(HeightOverPlane(o, plane) / den));
    if (!(t > kNearEnd && t < kFarEnd)) return 0;

    float H[3];
    for (int i = 0; i < 3; ++i) H[i] = static_cast<float>(o[i] + double{t} * D[i]);

    const uint32_t a = plane.planeAxis1;
    const uint32_t b = plane.planeAxis2;
    const double ha = H[a] - Coordinate(vertex0, a);
    const double hb = H[b] - Coordinate(vertex0, b);
    const double e1a = Coordinate(vertex1, a) - Coordinate(vertex0, a);
    const double e1b = Coordinate(vertex1, b) - Coordinate(vertex0, b);
    const double e2a = Coordinate(vertex2, a) - Coordinate(vertex0, a);
    const double e2b = Coordinate(vertex2, b) - Coordinate(vertex0, b);
    const float det = static_cast<float>(e2b * e1a - e2a * e1b);
    // A face flat in its plane axes would give s and w that are not numbers and pass every
    // test below; it blocks nothing.
    if (det == 0) return 0;
    const float s = static_cast<float>((e2b * ha - e2a * hb) / det);
    const float w = static_cast<float>((e1a * hb - e1b * ha) / det);
    if (s < 0 || w < 0 || double{s} + w > 1) return 0;

    return 1;
}

template int FaceBlocksSegment<FaceSides::Front>(const float[3], const float[3], const FacePlane&,
                                                 const MeshVertex&, const MeshVertex&,
                                                 const MeshVertex&);
template int FaceBlocksSegment<FaceSides::Both>(const float[3], const float[3], const FacePlane&,
                                                const MeshVertex&, const MeshVertex&,
                                                const MeshVertex&);

int SegmentHitsFace(const float o[3], const float D[3], const FacePlane& plane,
                    const MeshVertex& vertex0, const MeshVertex& vertex1, const MeshVertex& vertex2,
                    ShadowCache& cache) {
    if (!FaceBlocksSegment(o, D, plane, vertex0, vertex1, vertex2)) return 0;
    cache = {&plane, {&vertex0, &vertex1, &vertex2}};
    return 1;
}

template <FaceSides kSides>
int64_t FirstBlockingMeshFace(const float o[3], const float D[3], const float N[3],
                              const Mesh& mesh) {
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const FacePlane& plane = mesh.facePlanes[f];
        if (!FacesTheLight<kSides>(plane, N)) continue;
        const uint16_t* index = mesh.faces[f].indices;
        if (FaceBlocksSegment<kSides>(o, D, plane, mesh.vertices[index[0]],
                                      mesh.vertices[index[1]], mesh.vertices[index[2]])) {
            return f;
        }
    }
    return -1;
}

template int64_t FirstBlockingMeshFace<FaceSides::Front>(const float[3], const float[3],
                                                         const float[3], const Mesh&);
template int64_t FirstBlockingMeshFace<FaceSides::Both>(const float[3], const float[3],
                                                        const float[3], const Mesh&);

int SegmentHitsMeshFaces(const float o[3], const float D[3], const float N[3], const Mesh& mesh,
                         ShadowCache& cache) {
    const int64_t face = FirstBlockingMeshFace(o, D, N, mesh);
    if (face < 0) return 0;
    CacheFace(cache, mesh, static_cast<uint32_t>(face));
    return 1;
}

int LineCrossesBox(const float o[3], const float D[3], const float box[6]) {
    // For each axis the two others, in axis order.
    static constexpr uint32_t kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    for (uint32_t axis = 0; axis < 3; ++axis) {
        if (!(D[axis] > 0) && !(D[axis] < 0)) continue;
        const float planeAt = D[axis] > 0 ? box[axis] : box[axis + 3];
        const double t = (double{planeAt} - o[axis]) / D[axis];
        const uint32_t b = kOthers[axis][0];
        const uint32_t c = kOthers[axis][1];
        const float atB = static_cast<float>(o[b] + t * D[b]);
        const float atC = static_cast<float>(o[c] + t * D[c]);
        if (box[b] < atB && atB < box[b + 3] && box[c] < atC && atC < box[c + 3]) return 1;
    }
    return 0;
}

namespace {

void SegmentBounds(const float from[3], const float to[3], float segmentMin[3],
                   float segmentMax[3]) {
    for (int i = 0; i < 3; ++i) {
        segmentMin[i] = from[i] < to[i] ? from[i] : to[i];
        segmentMax[i] = from[i] < to[i] ? to[i] : from[i];
    }
}

// The plain search's filters for kind-1 object i: its stored bounds decide whether its faces
// are looked at.
bool ObjectExamined(const Level& level, uint32_t i, const float from[3], const float D[3],
                    const float segmentMin[3], const float segmentMax[3]) {
    const float* box = level.objects[1][i].meshes[0].bounds;
    // Deliberately loose: overlapping on any one axis is enough to look closer.
    bool examined = false;
    for (int a = 0; a < 3; ++a) {
        if (segmentMin[a] <= box[a + 3] && segmentMax[a] >= box[a]) examined = true;
    }
    return examined && LineCrossesBox(from, D, box);
}

// The full search through the grid around the light: only the faces that can block a segment
// in this direction are tried, in the order of the plain search, under the same object filters.
// An object's filters are looked at only once one of its faces blocks; they decide alike.
// `missed`, when not kNoReach, is a face already found not to block the segment (the cached
// one), which is not tried again. `reach` is the blocker's place in the search order.
constexpr uint32_t kNoReach = UINT32_MAX;

template <FaceSides kSides>
bool FindBlockerInGrid(const Level& level, const DirectionGrid& grid,
                       std::span<const BlockerCandidate> inCell, const ShadowIndex& index,
                       const float from[3], const float to[3], const float D[3], const float N[3],
                       uint32_t missed, uint32_t& object, uint32_t& face, uint32_t& reach) {
    float segmentMin[3], segmentMax[3];
    SegmentBounds(from, to, segmentMin, segmentMax);
    const double lengthSquared = double{D[0]} * D[0] + double{D[1]} * D[1] + double{D[2]} * D[2];
    const std::span<const BlockerCandidate> anywhere = grid.Anywhere();
    const PreparedFace* faces = index.Faces();
    auto cell = inCell.begin();
    auto thin = anywhere.begin();
    int64_t lastObject = -1;
    bool examined = false;
    while (cell != inCell.end() || thin != anywhere.end()) {
        // Both lists run in search order; take whichever comes first.
        const bool fromCell =
            thin == anywhere.end() || (cell != inCell.end() && cell->reach < thin->reach);
        const BlockerCandidate& candidate = fromCell ? *cell++ : *thin++;
        // Only points of the face nearer the light than the texel can block.
        if (candidate.nearSquared > lengthSquared) continue;
        // A face sits in at most one of the two lists, once.
        if (candidate.reach == missed) continue;
        if (!PreparedFaceBlocks<kSides>(from, D, N, faces[candidate.reach])) continue;
        const FaceName& name = index.NameOf(candidate.reach);
        if (name.object != lastObject) {
            lastObject = name.object;
            examined = ObjectExamined(level, name.object, from, D, segmentMin, segmentMax);
        }
        if (!examined) continue;
        object = name.object;
        face = name.face;
        reach = candidate.reach;
        return true;
    }
    return false;
}

// The full search: the first object in array order with a blocking face, and that face.
template <FaceSides kSides>
bool FindBlocker(const Level& level, const float from[3], const float to[3], const float D[3],
                 const float N[3], uint32_t& object, uint32_t& face) {
    float segmentMin[3], segmentMax[3];
    SegmentBounds(from, to, segmentMin, segmentMax);
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        if (!ObjectExamined(level, i, from, D, segmentMin, segmentMax)) continue;
        const int64_t found =
            FirstBlockingMeshFace<kSides>(from, D, N, level.objects[1][i].meshes[0]);
        if (found < 0) continue;
        object = i;
        face = static_cast<uint32_t>(found);
        return true;
    }
    return false;
}

// The test itself, with the grid around `from` when there is one; the grid was built for the
// same sides.
template <FaceSides kSides>
int SegmentOccluded(const Level& level, const float from[3], const float to[3],
                    const DirectionGrid* grid, ShadowState& state) {
    float D[3];
    for (int i = 0; i < 3; ++i) D[i] = to[i] - from[i];
    // The grid serves segments of plain numbers that end in its reach; a segment of no length
    // meets no face. Its list for the direction is fetched while the cache is tried.
    const bool gridded = grid && grid->Serves(to) && std::isfinite(D[0]) &&
                         std::isfinite(D[1]) && std::isfinite(D[2]);
    const bool empty = D[0] == 0 && D[1] == 0 && D[2] == 0;
    std::span<const BlockerCandidate> inCell;
    if (gridded && !empty) {
        inCell = grid->InCell(D);
        __builtin_prefetch(inCell.data());
    }
    const ShadowCache& cached = state.cache;
    if (cached.plane && FaceBlocksSegment<kSides>(from, D, *cached.plane, *cached.vertices[0],
                                                  *cached.vertices[1], *cached.vertices[2])) {
        ++state.hits;
        return 1;
    }
    // The unit direction only the full search needs.
    const float lengthSquared =
        static_cast<float>(double{D[2]} * D[2] + double{D[1]} * D[1] + double{D[0]} * D[0]);
    const float length = static_cast<float>(std::sqrt(double{lengthSquared}));
    const double reciprocal = 1.0 / length;
    float N[3];
    for (int i = 0; i < 3; ++i) N[i] = static_cast<float>(D[i] * reciprocal);
    uint32_t object, face;
    if (gridded) {
        const uint32_t missed =
            cached.plane && cached.plane == state.reachOf ? state.reach : kNoReach;
        uint32_t reach;
        if (empty || !FindBlockerInGrid<kSides>(level, *grid, inCell, *state.index, from, to, D,
                                                N, missed, object, face, reach)) {
            return 0;
        }
        CacheFace(state.cache, level.objects[1][object].meshes[0], face);
        state.reachOf = state.cache.plane;
        state.reach = reach;
    } else if (!FindBlocker<kSides>(level, from, to, D, N, object, face)) {
        return 0;
    } else {
        CacheFace(state.cache, level.objects[1][object].meshes[0], face);
    }
    ++state.misses;
    return 1;
}

// The sides are chosen once a ray, so the one-sided search runs as it always has.
int SegmentOccludedFor(const Level& level, const float from[3], const float to[3],
                       const DirectionGrid* grid, ShadowState& state) {
    if (state.sides == FaceSides::Both) {
        return SegmentOccluded<FaceSides::Both>(level, from, to, grid, state);
    }
    return SegmentOccluded<FaceSides::Front>(level, from, to, grid, state);
}

}  // namespace

int IsOccluded(const Level& level, const float from[3], const float to[3], ShadowState& state) {
    return SegmentOccludedFor(level, from, to, nullptr, state);
}

namespace {

// The plain search of the sun's segment ending at `to`.
int SunOccluded(const Level& level, const Light& light, const float to[3], ShadowState& state) {
    double direction[3];
    SunDirection(light.sun, direction);
    float from[3];
    SunShadowOrigin(light, direction, to, from);
    return IsOccluded(level, from, to, state);
}

}  // namespace

int IsOccluded(const Level& level, const Light& light, const float to[3], ShadowState& state) {
    if (light.sun.on) return SunOccluded(level, light, to, state);
    const DirectionGrid* grid = state.index ? state.index->GridFor(light) : nullptr;
    return SegmentOccludedFor(level, light.position, to, grid, state);
}

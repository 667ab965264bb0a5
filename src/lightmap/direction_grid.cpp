#include "lightmap/direction_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "level/level.h"
#include "lightmap/shadow_ray.h"

namespace {

// Cells per side of each cube face: fine enough that a cell holds few faces, coarse enough
// that a face lands in few cells. Grids whose faces crowd their cells are cut finer.
constexpr int kSide = 64;
constexpr int kFinestSide = 384;
constexpr double kCrowd = 12;

// SegmentHitsFace rounds its hit point and barycentric weights, so it can accept points a
// little outside a face; boxes grow by this fraction of the face's extent. Faces whose area
// in their plane axes is tiny against that extent have no such bound and may block anywhere.
constexpr double kFaceMargin = 3e-3;
constexpr double kThinArea = 1e-6;
// Rounding of the hit point, relative to the size of its coordinates.
constexpr double kRayMargin = 1e-5;
// Rounding of a direction's ratios, which are worked out in double from floats.
constexpr double kRatioSlack = 1e-9;

double Coordinate(const MeshVertex& vertex, uint32_t axis) {
    return axis == 0 ? vertex.x : axis == 1 ? vertex.y : vertex.z;
}

// Sorts a face by what SegmentHitsFace can do with it; a boxed face gets the box its blocking
// points lie in.
FaceShape ShapeOf(const Mesh& mesh, uint32_t face, double box[6]) {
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
    for (const MeshVertex* vertex : v) {
        for (uint32_t axis = 0; axis < 3; ++axis) {
            if (!std::isfinite(Coordinate(*vertex, axis))) return FaceShape::Anywhere;
        }
    }
    double low[3], high[3], extent = 0, magnitude = 1;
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
        box[axis] = low[axis] - margin;
        box[axis + 3] = high[axis] + margin;
    }
    return FaceShape::Boxed;
}

// The cells of one cube side that a box may be seen in: columns and rows, inclusive.
struct CellRange {
    int side, firstColumn, lastColumn, firstRow, lastRow;
};

int CellOf(double ratio, int cells) {
    const int cell = static_cast<int>(std::floor((ratio + 1) * 0.5 * cells));
    return std::clamp(cell, 0, cells - 1);
}

// The range of q / p over the box's points, p in [p0, p1] with p1 > 0 and p0 >= 0, q in
// [q0, q1], as far as it lies in [-1, 1].
void RatioRange(double p0, double p1, double q0, double q1, int cells, int& first, int& last) {
    const double low = q0 >= 0 ? q0 / p1 : q0 / p0;
    const double high = q1 <= 0 ? q1 / p1 : q1 / p0;
    // The slack swallows the rounding of the ratios here and in InCell, which is far smaller.
    first = CellOf(std::max(low, -1.0) - kRatioSlack, cells);
    last = CellOf(std::min(high, 1.0) + kRatioSlack, cells);
}

// The cube sides and cells through which the origin sees the box (relative to the origin).
uint32_t CellRangesOf(const double box[6], int cells, CellRange ranges[6]) {
    static constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    uint32_t count = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int negative = 0; negative < 2; ++negative) {
            // p runs along the side's axis, away from the origin.
            const double p1 = negative ? -box[axis] : box[axis + 3];
            const double p0 = std::max(negative ? -box[axis + 3] : box[axis], 0.0);
            if (!(p1 > 0)) continue;
            const int b = kOthers[axis][0], c = kOthers[axis][1];
            CellRange& range = ranges[count++];
            range.side = 2 * axis + negative;
            RatioRange(p0, p1, box[b], box[b + 3], cells, range.firstColumn, range.lastColumn);
            RatioRange(p0, p1, box[c], box[c + 3], cells, range.firstRow, range.lastRow);
        }
    }
    return count;
}

uint32_t CellIndex(int cells, int side, int column, int row) {
    return static_cast<uint32_t>((side * cells + row) * cells + column);
}

// Squared distance from the origin to the nearest point of the box (relative to the origin),
// rounded down.
float NearSquared(const double box[6]) {
    double sum = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const double gap = std::max(std::max(box[axis], -box[axis + 3]), 0.0);
        sum += gap * gap;
    }
    return static_cast<float>(sum * (1 - 1e-6));
}

// A face with the cells it lands in: rangeCount entries of the grid's list of ranges.
struct PlacedFace {
    BlockerCandidate candidate;
    uint32_t rangeCount;
};

// A face that can block from the grid's origin, its box relative to the origin.
struct Seen {
    BlockerCandidate candidate;
    double box[6];
};

// Where the faces land at `cells` per side: each face's ranges, one after the other, and how
// many faces every cell holds.
struct Landing {
    std::vector<PlacedFace> placed;
    std::vector<CellRange> ranges;
    std::vector<uint32_t> counts;
};

Landing LandFaces(const std::vector<Seen>& faces, int cells) {
    Landing landing;
    landing.placed.reserve(faces.size());
    landing.counts.resize(static_cast<size_t>(6) * cells * cells);
    for (const Seen& face : faces) {
        CellRange faceRanges[6];
        const PlacedFace placedFace = {face.candidate, CellRangesOf(face.box, cells, faceRanges)};
        landing.ranges.insert(landing.ranges.end(), faceRanges,
                              faceRanges + placedFace.rangeCount);
        for (uint32_t r = 0; r < placedFace.rangeCount; ++r) {
            const CellRange& range = faceRanges[r];
            for (int row = range.firstRow; row <= range.lastRow; ++row) {
                for (int column = range.firstColumn; column <= range.lastColumn; ++column) {
                    ++landing.counts[CellIndex(cells, range.side, column, row)];
                }
            }
        }
        landing.placed.push_back(placedFace);
    }
    return landing;
}

// The cells per side for faces landed at kSide: kSide, or finer where the cells that hold
// faces hold more than kCrowd each on average, up to kFinestSide.
int SideFor(const Landing& atSide) {
    const std::vector<uint32_t>& counts = atSide.counts;
    double entries = 0;
    for (uint32_t count : counts) entries += count;
    const double held = static_cast<double>(
        counts.size() - static_cast<size_t>(std::count(counts.begin(), counts.end(), 0u)));
    const double crowd = held > 0 ? entries / held : 0;
    const double side = kSide * std::sqrt(std::max(1.0, crowd / kCrowd));
    return std::clamp(static_cast<int>(side), kSide, kFinestSide);
}

// Whether the box meets the reach.
bool BoxMeetsReach(const double box[6], const double reach[6]) {
    for (int axis = 0; axis < 3; ++axis) {
        if (box[axis] > reach[axis + 3] || box[axis + 3] < reach[axis]) return false;
    }
    return true;
}

}  // namespace

std::vector<FaceReach> FaceReaches(const Level& level) {
    std::vector<FaceReach> faces;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const Mesh& mesh = level.objects[1][o].meshes[0];
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            FaceReach reach = {o, f, FaceShape::Never, {}};
            reach.shape = ShapeOf(mesh, f, reach.box);
            if (reach.shape != FaceShape::Never) faces.push_back(reach);
        }
    }
    return faces;
}

void DirectionGrid::Build(const Level& level, const float origin[3],
                          const std::vector<FaceReach>& faces, FaceSides sides) {
    const float inf = std::numeric_limits<float>::infinity();
    const float everywhere[6] = {-inf, -inf, -inf, inf, inf, inf};
    Build(level, origin, faces, everywhere, sides);
}

void DirectionGrid::Build(const Level& level, const float origin[3],
                          const std::vector<FaceReach>& faces, const float reach[6],
                          FaceSides sides) {
    for (int axis = 0; axis < 3; ++axis) origin_[axis] = origin[axis];
    for (int i = 0; i < 6; ++i) reach_[i] = reach[i];
    // A face blocks where the segment's hit point lies, rounded: within the reach grown by the
    // rounding of points of its size.
    double grown[6];
    for (int axis = 0; axis < 3; ++axis) {
        const double size = std::max({1.0, std::fabs(double{reach[axis]}),
                                      std::fabs(double{reach[axis + 3]})});
        grown[axis] = reach[axis] - kRayMargin * size;
        grown[axis + 3] = reach[axis + 3] + kRayMargin * size;
    }
    cellStart_.clear();
    candidates_.reset();
    anywhere_.clear();
    // The faces that can block from here, boxes relative to the origin, in search order.
    std::vector<Seen> seen;
    uint32_t reachIndex = 0;
    for (const FaceReach& face : faces) {
        const uint32_t index = reachIndex++;
        const FacePlane& plane = level.objects[1][face.object].meshes[0].facePlanes[face.face];
        // A face with the origin on its plane never blocks from there, nor one with the origin
        // behind it when only its front blocks.
        const double height = HeightOverPlane(origin, plane);
        if (!(height > 0 || (sides == FaceSides::Both && height < 0))) continue;
        if (face.shape == FaceShape::Anywhere) {
            anywhere_.push_back({index, 0});
            continue;
        }
        if (!BoxMeetsReach(face.box, grown)) continue;
        Seen placed = {{index, 0}, {}};
        for (int axis = 0; axis < 3; ++axis) {
            placed.box[axis] = face.box[axis] - origin[axis];
            placed.box[axis + 3] = face.box[axis + 3] - origin[axis];
        }
        placed.candidate.nearSquared = NearSquared(placed.box);
        seen.push_back(placed);
    }
    Landing landing = LandFaces(seen, kSide);
    cellsPerSide_ = SideFor(landing);
    const int cells = cellsPerSide_;
    if (cells != kSide) landing = LandFaces(seen, cells);
    const uint32_t cellCount = static_cast<uint32_t>(6 * cells * cells);
    std::vector<uint32_t>& counts = landing.counts;
    const std::vector<PlacedFace>& placed = landing.placed;
    const std::vector<CellRange>& ranges = landing.ranges;
    cellStart_.resize(cellCount + 1);
    uint32_t total = 0;
    for (uint32_t cell = 0; cell < cellCount; ++cell) {
        cellStart_[cell] = total;
        total += counts[cell];
        counts[cell] = cellStart_[cell];
    }
    cellStart_[cellCount] = total;
    candidates_.reset(new BlockerCandidate[total]);
    // Faces go in in search order, so every cell's list comes out in search order.
    const CellRange* range = ranges.data();
    for (const PlacedFace& face : placed) {
        for (const CellRange* end = range + face.rangeCount; range != end; ++range) {
            for (int row = range->firstRow; row <= range->lastRow; ++row) {
                for (int column = range->firstColumn; column <= range->lastColumn; ++column) {
                    candidates_[counts[CellIndex(cells, range->side, column, row)]++] =
                        face.candidate;
                }
            }
        }
    }
}

size_t DirectionGrid::MemoryBytes() const {
    return cellStart_.capacity() * sizeof(uint32_t) +
           cellStart_.back() * sizeof(BlockerCandidate) +
           anywhere_.capacity() * sizeof(BlockerCandidate);
}

std::span<const BlockerCandidate> DirectionGrid::InCell(const float direction[3]) const {
    int axis = 0;
    for (int a = 1; a < 3; ++a) {
        if (std::fabs(direction[a]) > std::fabs(direction[axis])) axis = a;
    }
    static constexpr int kOthers[3][2] = {{1, 2}, {0, 2}, {0, 1}};
    // One division for both ratios: its rounding is far inside the slack of RatioRange.
    const double perP = 1.0 / std::fabs(double{direction[axis]});
    const int side = 2 * axis + (direction[axis] < 0 ? 1 : 0);
    const int cells = cellsPerSide_;
    const uint32_t cell = CellIndex(cells, side, CellOf(direction[kOthers[axis][0]] * perP, cells),
                                    CellOf(direction[kOthers[axis][1]] * perP, cells));
    return {candidates_.get() + cellStart_[cell], candidates_.get() + cellStart_[cell + 1]};
}

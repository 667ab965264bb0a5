/*
 * Builds flat surfaces out of triangles and gives them texture coordinates. AddBox makes its sides
 * with AddRect, which turns holes into grid breaks and hands over to AddGrid; AddTriangle adds a
 * single face directly. An object's material, translation and maxCellSize must be set before
 * geometry is added, because mapping and cutting read them at that moment. Separate calls share no
 * vertices, so surfaces meeting at an edge keep their own coordinates.
 */
#include "mkdemo/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace mkdemo {

namespace {

// Ties go to y first and then to x, so a slope of exactly 45 degrees is mapped like a floor.
int DominantAxis(Vec3 n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ay >= ax && ay >= az) return 1;
    return ax >= az ? 0 : 2;
}

// Planar mapping in world space, so that neighbouring surfaces line up: floors and ceilings
// take x and z, walls take the horizontal axis and height (v grows downwards, the top of the
// picture is up).
void SetWorldUV(const DemoObject& object, MeshVertex& vertex, Vec3 normal) {
    // Must not be zero, as it divides the position. With a repeat of 256, a point at x 64 on a
    // floor gets u 0.25.
    const float repeat = InfoOf(object.material).worldUnitsPerRepeat;
    const Vec3 p = WorldPositionOf(object, vertex);
    switch (DominantAxis(normal)) {
        case 0:
            vertex.u = p.z / repeat;
            vertex.v = -p.y / repeat;
            break;
        case 1:
            vertex.u = p.x / repeat;
            vertex.v = p.z / repeat;
            break;
        default:
            vertex.u = p.x / repeat;
            vertex.v = -p.y / repeat;
            break;
    }
}

// The index is narrowed to 16 bits, while the vertex list goes on growing; PlanDemo checks its
// size afterwards.
uint16_t AddVertex(DemoObject& object, Vec3 p) {
    object.vertices.push_back(MeshVertex{p.x, p.y, p.z, 0, 0});
    return static_cast<uint16_t>(object.vertices.size() - 1);
}

// Adds the triangle a, b, c, or a, c, b when that is the order whose normal points to `front`.
void AddFace(DemoObject& object, uint16_t a, uint16_t b, uint16_t c, Vec3 front) {
    const Vec3 pa = PositionOf(object.vertices[a]);
    const Vec3 normal =
        Cross(PositionOf(object.vertices[b]) - pa, PositionOf(object.vertices[c]) - pa);
    // Swapping two corners reverses the normal, so callers may pass them in either order.
    if (Dot(normal, front) >= 0) {
        object.faces.push_back(MeshFace{{a, b, c}});
    } else {
        object.faces.push_back(MeshFace{{a, c, b}});
    }
}

}  // namespace

std::vector<float> RefineBreaks(std::vector<float> breaks, float maxStep) {
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    // A step of 0 only sorts the breaks and drops duplicates. Returning here also protects the
    // front() below from an empty list.
    if (maxStep <= 0 || breaks.size() < 2) return breaks;
    std::vector<float> refined{breaks.front()};
    for (size_t i = 1; i < breaks.size(); ++i) {
        const float from = breaks[i - 1], to = breaks[i];
        // Rounds up so that pieces stay within maxStep: 40 units at a step of 16 make three pieces
        // of 13.33. The small subtraction stops rounding errors from adding a piece when the
        // length is an exact multiple.
        const int pieces = static_cast<int>(std::ceil((to - from) / maxStep - 1e-4f));
        for (int p = 1; p < pieces; ++p) refined.push_back(from + (to - from) * p / pieces);
        // The original break is kept exactly, not recomputed, because AddGrid looks refined
        // positions up among the coarse ones.
        refined.push_back(to);
    }
    return refined;
}

void AddGrid(DemoObject& object, Vec3 origin, Vec3 axisA, Vec3 axisB, std::vector<float> aBreaks,
             std::vector<float> bBreaks, Vec3 front, const std::function<bool(int, int)>& solid) {
    // The caller's cells are judged on the coarse breaks; refinement only cuts them further.
    const std::vector<float> coarseA = RefineBreaks(aBreaks, 0);
    const std::vector<float> coarseB = RefineBreaks(bBreaks, 0);
    aBreaks = RefineBreaks(aBreaks, object.maxCellSize);
    bBreaks = RefineBreaks(bBreaks, object.maxCellSize);
    // Finds the last coarse break at or below `from`. With breaks 0, 40 and 120, both 40 and a
    // refined 53.3 belong to cell 1.
    auto coarseIndex = [](const std::vector<float>& coarse, float from) {
        return static_cast<int>(std::upper_bound(coarse.begin(), coarse.end(), from) -
                                coarse.begin()) -
               1;
    };
    const bool fitted = InfoOf(object.material).worldUnitsPerRepeat <= 0;
    const size_t columns = aBreaks.size(), rows = bBreaks.size();
    // Remembers the vertex of each grid point, -1 meaning none yet. Neighbouring cells share
    // vertices this way, and points touched only by holes never get one.
    std::vector<int> node(columns * rows, -1);
    auto nodeIndex = [&](size_t i, size_t j) {
        int& index = node[j * columns + i];
        if (index < 0) {
            MeshVertex& v = object.vertices[index = AddVertex(object, origin + axisA * aBreaks[i] +
                                                                          axisB * bBreaks[j])];
            if (fitted) {
                // One copy over the whole surface, upright when the surface stands.
                v.u = (aBreaks[i] - aBreaks.front()) / (aBreaks.back() - aBreaks.front());
                v.v = (bBreaks[j] - bBreaks.front()) / (bBreaks.back() - bBreaks.front());
                // v grows downwards in the picture, so on a standing surface the lower edge gets 1
                // and the upper edge 0.
                if (axisB.y > 0.5f) v.v = 1 - v.v;
            } else {
                SetWorldUV(object, v, front);
            }
        }
        return static_cast<uint16_t>(index);
    };
    for (size_t j = 0; j + 1 < rows; ++j) {
        for (size_t i = 0; i + 1 < columns; ++i) {
            if (!solid(coarseIndex(coarseA, aBreaks[i]), coarseIndex(coarseB, bBreaks[j])))
                continue;
            const uint16_t v00 = nodeIndex(i, j), v10 = nodeIndex(i + 1, j);
            const uint16_t v11 = nodeIndex(i + 1, j + 1), v01 = nodeIndex(i, j + 1);
            AddFace(object, v00, v10, v11, front);
            AddFace(object, v00, v11, v01, front);
        }
    }
}

// Holes are measured in world units from `corner` along the two edges and must lie within them,
// since their borders become breaks and would otherwise extend the surface. Both edges need a
// length above zero.
void AddRect(DemoObject& object, Vec3 corner, Vec3 edgeA, Vec3 edgeB, Vec3 front,
             const std::vector<Hole>& holes) {
    const float lengthA = Length(edgeA), lengthB = Length(edgeB);
    std::vector<float> aBreaks{0, lengthA}, bBreaks{0, lengthB};
    for (const Hole& hole : holes) {
        aBreaks.insert(aBreaks.end(), {hole.a0, hole.a1});
        bBreaks.insert(bBreaks.end(), {hole.b0, hole.b1});
    }
    const std::vector<float> a = RefineBreaks(aBreaks, 0), b = RefineBreaks(bBreaks, 0);
    auto solid = [&](int i, int j) {
        // Hole borders are breaks, so a cell lies wholly inside or outside a hole and its middle
        // decides. In a wall 160 high with a door up to 112, the cell above the door has its
        // middle at 136 and stays.
        const float ca = (a[i] + a[i + 1]) * 0.5f, cb = (b[j] + b[j + 1]) * 0.5f;
        for (const Hole& hole : holes) {
            if (ca > hole.a0 && ca < hole.a1 && cb > hole.b0 && cb < hole.b1) return false;
        }
        return true;
    };
    AddGrid(object, corner, edgeA * (1 / lengthA), edgeB * (1 / lengthB), a, b, front, solid);
}

// The triangle is not cut to maxCellSize and gets three vertices of its own.
void AddTriangle(DemoObject& object, Vec3 a, Vec3 b, Vec3 c, Vec3 front) {
    const uint16_t ia = AddVertex(object, a), ib = AddVertex(object, b), ic = AddVertex(object, c);
    for (uint16_t i : {ia, ib, ic}) SetWorldUV(object, object.vertices[i], front);
    AddFace(object, ia, ib, ic, front);
}

// Near is the side at the smallest z and far the one at the largest. Standing sides pass the
// vertical edge second, which is what lets AddGrid turn fitted textures upright.
void AddBox(DemoObject& object, Vec3 min, Vec3 max, unsigned skip) {
    const Vec3 size = max - min;
    const Vec3 dx{size.x, 0, 0}, dy{0, size.y, 0}, dz{0, 0, size.z};
    if (!(skip & kSkipLeft)) AddRect(object, min, dz, dy, {-1, 0, 0});
    if (!(skip & kSkipRight)) AddRect(object, {max.x, min.y, min.z}, dz, dy, {1, 0, 0});
    if (!(skip & kSkipBottom)) AddRect(object, min, dx, dz, {0, -1, 0});
    if (!(skip & kSkipTop)) AddRect(object, {min.x, max.y, min.z}, dx, dz, {0, 1, 0});
    if (!(skip & kSkipNear)) AddRect(object, min, dx, dy, {0, 0, -1});
    if (!(skip & kSkipFar)) AddRect(object, {min.x, min.y, max.z}, dx, dy, {0, 0, 1});
}

}  // namespace mkdemo

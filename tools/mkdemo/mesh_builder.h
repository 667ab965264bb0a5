#pragma once

#include <functional>
#include <vector>

#include "mkdemo/demo_object.h"

namespace mkdemo {

// A rectangle to leave out of a surface (a doorway in a wall), in the surface's own
// coordinates: a along the first edge, b along the second, in world units from the corner.
struct Hole {
    float a0, a1, b0, b1;
};

// A flat surface made of the grid cells [aBreaks[i], aBreaks[i+1]] x [bBreaks[j], bBreaks[j+1]]
// (distances along the unit directions axisA and axisB from `origin`) for which solid(i, j)
// holds. The breaks are first refined to the object's maxCellSize. Cells share the vertices at
// the grid nodes, so the surface has no T-junctions. Faces are wound so that their normal
// (V1 - V0) x (V2 - V0) points along `front`.
void AddGrid(DemoObject& object, Vec3 origin, Vec3 axisA, Vec3 axisB, std::vector<float> aBreaks,
             std::vector<float> bBreaks, Vec3 front, const std::function<bool(int, int)>& solid);

// A flat rectangle corner + a * edgeA + b * edgeB (a, b in 0..1), with the holes left out.
void AddRect(DemoObject& object, Vec3 corner, Vec3 edgeA, Vec3 edgeB, Vec3 front,
             const std::vector<Hole>& holes = {});

void AddTriangle(DemoObject& object, Vec3 a, Vec3 b, Vec3 c, Vec3 front);

// An axis-aligned box seen from outside; `skip` leaves faces out.
constexpr unsigned kSkipLeft = 1;    // -x
constexpr unsigned kSkipRight = 2;   // +x
constexpr unsigned kSkipBottom = 4;  // -y
constexpr unsigned kSkipTop = 8;     // +y
constexpr unsigned kSkipNear = 16;   // -z
constexpr unsigned kSkipFar = 32;    // +z
void AddBox(DemoObject& object, Vec3 min, Vec3 max, unsigned skip = 0);

// Adds breaks so that no interval is longer than maxStep (0 leaves them); sorted and unique.
std::vector<float> RefineBreaks(std::vector<float> breaks, float maxStep);

}  // namespace mkdemo

/*
 * Turns a point set so that its tightest rectangle lies along the axes, longer side horizontal.
 * The convex hull is built first, then a box is measured along each hull edge and the best
 * direction becomes the new x axis.
 */
#include "unwrap/chart_orientation.h"

#include <algorithm>
#include <cmath>

namespace unwrap {
namespace {

// Monotone chain: the lower hull from left to right, then the upper one back, counter-clockwise.
// Popping on <= 0 also drops collinear points.
std::vector<Vec2> ConvexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    std::vector<Vec2> hull(points.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && DoubleSignedArea(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
        hull[k++] = points[i];
    }
    for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && DoubleSignedArea(hull[k - 2], hull[k - 1], points[i - 1]) <= 0) --k;
        hull[k++] = points[i - 1];
    }
    // The way back ends on the starting point, so the last entry is a duplicate.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

void AlignToSmallestBox(std::vector<Vec2>& points) {
    std::vector<Vec2> hull = ConvexHull(points);
    // The smallest box has a side along some hull edge.
    double bestArea = INFINITY;
    Vec2 bestAxis{1, 0};
    double bestWidth = 0, bestHeight = 0;
    for (size_t i = 0; i < hull.size(); ++i) {
        Vec2 edge = hull[(i + 1) % hull.size()] - hull[i];
        double length = Length(edge);
        // Coinciding points give no direction; if no edge has one, the axis stays (1, 0) and the
        // points keep their place.
        if (!(length > 0)) continue;
        Vec2 axis = edge * (1.0 / length), normal{-axis.y, axis.x};
        double minA = INFINITY, maxA = -INFINITY, minB = INFINITY, maxB = -INFINITY;
        for (Vec2 p : hull) {
            double a = Dot(p, axis), b = Dot(p, normal);
            minA = std::min(minA, a);
            maxA = std::max(maxA, a);
            minB = std::min(minB, b);
            maxB = std::max(maxB, b);
        }
        double area = (maxA - minA) * (maxB - minB);
        if (area < bestArea) {
            bestArea = area;
            bestAxis = axis;
            bestWidth = maxA - minA;
            bestHeight = maxB - minB;
        }
    }
    // A box 2 wide and 5 tall along (1, 0) gets the axis (0, 1): (x, y) becomes (y, -x), and the
    // box 5 by 2.
    if (bestHeight > bestWidth) bestAxis = {-bestAxis.y, bestAxis.x};
    for (Vec2& p : points) p = {Dot(p, bestAxis), Cross(bestAxis, p)};
}

}  // namespace unwrap

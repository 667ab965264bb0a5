#pragma once

#include <algorithm>
#include <cmath>

#include "unwrap/vec.h"

namespace unwrap {

// Calls visit(column, row) for every texel whose centre (column + 0.5, row + 0.5) lies inside
// the triangle a, b, c given in texel units, edges included: the rule the bake covers texels
// by. `slack` widens the triangle by that distance, so a caller can be safe from rounding.
// Triangles of zero area or with coordinates that are not finite cover nothing.
template <class Visit>
void ForEachCoveredTexel(Vec2 a, Vec2 b, Vec2 c, double slack, Visit&& visit) {
    double doubleArea = DoubleSignedArea(a, b, c);
    if (!std::isfinite(doubleArea) || doubleArea == 0) return;
    if (doubleArea < 0) std::swap(b, c);
    const Vec2 corner[3] = {a, b, c};
    double tolerance[3];
    for (int e = 0; e < 3; ++e) tolerance[e] = slack * Length(corner[(e + 1) % 3] - corner[e]);
    double minX = std::min({a.x, b.x, c.x}) - slack, maxX = std::max({a.x, b.x, c.x}) + slack;
    double minY = std::min({a.y, b.y, c.y}) - slack, maxY = std::max({a.y, b.y, c.y}) + slack;
    int firstRow = static_cast<int>(std::ceil(minY - 0.5));
    int lastRow = static_cast<int>(std::floor(maxY - 0.5));
    int firstColumn = static_cast<int>(std::ceil(minX - 0.5));
    int lastColumn = static_cast<int>(std::floor(maxX - 0.5));
    for (int row = firstRow; row <= lastRow; ++row) {
        double y = row + 0.5;
        // Each edge bounds the row's centres on one side; intersect the three.
        double from = firstColumn, to = lastColumn;
        bool empty = false;
        for (int e = 0; e < 3 && !empty; ++e) {
            Vec2 p = corner[e], q = corner[(e + 1) % 3];
            Vec2 d = q - p;
            // Inside when d.x * (y - p.y) - d.y * (x - p.x) >= -tolerance.
            double constant = d.x * (y - p.y) + d.y * p.x + tolerance[e];
            if (d.y > 0) {
                to = std::min(to, std::floor(constant / d.y - 0.5));
            } else if (d.y < 0) {
                from = std::max(from, std::ceil(constant / d.y - 0.5));
            } else if (constant < 0) {
                empty = true;
            }
        }
        if (empty) continue;
        from = std::max<double>(firstColumn, from - 1);
        to = std::min<double>(lastColumn, to + 1);
        for (int column = static_cast<int>(from); column <= static_cast<int>(to); ++column) {
            // The span above was widened by one against rounding; the exact test decides.
            double x = column + 0.5;
            bool inside = true;
            for (int e = 0; e < 3 && inside; ++e) {
                Vec2 p = corner[e], d = corner[(e + 1) % 3] - p;
                inside = d.x * (y - p.y) - d.y * (x - p.x) >= -tolerance[e];
            }
            if (inside) visit(column, row);
        }
    }
}

}  // namespace unwrap

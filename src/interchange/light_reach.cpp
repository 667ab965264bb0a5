/*
 * Finds the lights that cannot brighten any triangle and words a note for each. A TriangleGrid is
 * built once over all triangles, then asked about each light in turn. It visits the cells within
 * the light's range and, for each triangle there, computes an upper bound on the light received.
 * Because the bound errs on the high side, a light may be passed over that in truth adds nothing.
 */
#include "interchange/light_reach.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace interchange {

namespace {

using Vec = std::array<double, 3>;

// Widens to double, so the products and differences taken later lose less than they would in
// float.
Vec Corner(std::span<const float> positions, uint32_t index) {
    const size_t at = 3ull * index;
    return {positions[at], positions[at + 1], positions[at + 2]};
}

double Dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// The triangles sorted into a grid of cells by their centres, so a light with a short range
// looks only at the triangles near it.
class TriangleGrid {
public:
    // Makes three passes: the bounds and largest radius, a count per cell, then the filing of
    // triangles by cell. The spans are kept, not copied, so the arrays must outlive the grid.
    TriangleGrid(std::span<const float> positions, std::span<const uint32_t> indices)
        : positions_(positions), indices_(indices) {
        const size_t triangles = indices.size() / 3;
        low_.fill(INFINITY);
        Vec high{-INFINITY, -INFINITY, -INFINITY};
        for (size_t t = 0; t < triangles; ++t) {
            const Vec centre = Centre(t);
            for (int a = 0; a < 3; ++a) {
                low_[a] = std::min(low_[a], centre[a]);
                high[a] = std::max(high[a], centre[a]);
            }
            largestRadius_ = std::max(largestRadius_, Radius(t, centre));
        }
        // Aims at about 16 triangles per cell: 20000 triangles give cbrt(1250) = 10.77, so 10
        // cells along each axis. The cap of 64 bounds the table at 262144 cells.
        cells_ = std::clamp(static_cast<int>(std::cbrt(triangles / 16.0)), 1, 64);
        // A level that is flat along an axis has no extent there; the tiny floor keeps Cell from
        // dividing by zero.
        for (int a = 0; a < 3; ++a) cellSize_[a] = std::max((high[a] - low_[a]) / cells_, 1e-30);
        const size_t cellCount = static_cast<size_t>(cells_) * cells_ * cells_;
        first_.assign(cellCount + 1, 0);
        std::vector<uint32_t> cellOf(triangles);
        for (size_t t = 0; t < triangles; ++t) {
            // Counts go one slot late, so that the running sum below turns first_[c] into the
            // start of cell c. Counts of 2, 0 and 3 end up as 0, 2, 2, 5, the last entry closing
            // the last cell.
            cellOf[t] = CellAt(Centre(t));
            ++first_[cellOf[t] + 1];
        }
        for (size_t c = 0; c < cellCount; ++c) first_[c + 1] += first_[c];
        // A separate copy of the starts moves forward as cells fill, leaving first_ intact for
        // Reaches.
        std::vector<uint32_t> next(first_.begin(), first_.end() - 1);
        order_.resize(triangles);
        for (size_t t = 0; t < triangles; ++t) order_[next[cellOf[t]]++] = static_cast<uint32_t>(t);
    }

    // Whether some triangle gets at least one step of the light's brightest channel.
    bool Reaches(const LightFileRecord& light) const {
        const double range = light.range;
        const double brightest = std::max({light.color[0], light.color[1], light.color[2]});
        // A black light, or one whose range is not positive and finite, counts as reaching
        // nothing.
        if (!(range > 0) || !std::isfinite(range) || brightest == 0) return false;
        const Vec at{light.position[0], light.position[1], light.position[2]};
        int from[3], to[3];
        for (int a = 0; a < 3; ++a) {
            // Triangles are filed by centre alone, so one with its centre out of range may still
            // have a corner in range. Widening by the largest radius brings its cell into the
            // search.
            const double reach = range + largestRadius_;
            from[a] = Cell(at[a] - reach, a);
            to[a] = Cell(at[a] + reach, a);
        }
        for (int x = from[0]; x <= to[0]; ++x) {
            for (int y = from[1]; y <= to[1]; ++y) {
                for (int z = from[2]; z <= to[2]; ++z) {
                    const size_t cell = (static_cast<size_t>(x) * cells_ + y) * cells_ + z;
                    for (uint32_t i = first_[cell]; i < first_[cell + 1]; ++i) {
                        // The first triangle that could gain a whole colour step settles the
                        // answer.
                        if (brightest * Strongest(order_[i], at, light) >= 1) return true;
                    }
                }
            }
        }
        return false;
    }

private:
    Vec Centre(size_t t) const {
        const Vec a = Corner(positions_, indices_[3 * t]), b = Corner(positions_, indices_[3 * t + 1]),
                  c = Corner(positions_, indices_[3 * t + 2]);
        return {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
    }
    // The distance from the centre to the farthest corner, so a sphere of this radius about the
    // centre holds the whole triangle.
    double Radius(size_t t, const Vec& centre) const {
        double radius = 0;
        for (int k = 0; k < 3; ++k) {
            const Vec d = Minus(Corner(positions_, indices_[3 * t + k]), centre);
            radius = std::max(radius, std::sqrt(Dot(d, d)));
        }
        return radius;
    }
    int Cell(double coordinate, int axis) const {
        const double cell = std::floor((coordinate - low_[axis]) / cellSize_[axis]);
        // Points outside the bounds land in the border cells. It is clamped as a double because a
        // far coordinate over a tiny cell size would not fit an int.
        return static_cast<int>(std::clamp(cell, 0.0, cells_ - 1.0));
    }
    uint32_t CellAt(const Vec& p) const {
        return static_cast<uint32_t>((Cell(p[0], 0) * cells_ + Cell(p[1], 1)) * cells_ +
                                     Cell(p[2], 2));
    }

    // At most the share of the light's colour any texel of the triangle gets, as the bake
    // lights it: the cosine at the light times the falloff, both largest where the light is
    // nearest, here taken at a distance no larger than the nearest one.
    double Strongest(uint32_t t, const Vec& at, const LightFileRecord& light) const {
        const Vec v0 = Corner(positions_, indices_[3 * t]);
        const Vec e1 = Minus(Corner(positions_, indices_[3 * t + 1]), v0);
        const Vec e2 = Minus(Corner(positions_, indices_[3 * t + 2]), v0);
        // The cross product of the edges gives the facing side from the winding, so swapping two
        // corners turns the face round.
        const Vec n{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                    e1[0] * e2[1] - e1[1] * e2[0]};
        const double length = std::sqrt(Dot(n, n));
        // A triangle without area has no normal and takes no light.
        if (!(length > 0)) return 0;
        const double height = Dot(n, Minus(at, v0)) / length;
        if (!(height > 0)) return 0;  // behind the face or in its plane
        const Vec centre = Centre(t);
        const Vec toCentre = Minus(at, centre);
        // No point of the triangle is nearer than its plane or than its bounding sphere, so the
        // larger distance is still a lower bound. With height 3, centre distance 5 and radius 1 it
        // is 4, and the cosine is 3 / 4. For range 8, linear falloff then gives 0.75 * 4 / 8 =
        // 0.375 and quadratic 0.75 * 48 / 64 = 0.5625.
        const double nearest =
            std::max(height, std::sqrt(Dot(toCentre, toCentre)) - Radius(t, centre));
        const double range = light.range;
        if (nearest >= range) return 0;
        const double cosine = height / nearest;
        if (light.falloff == FalloffLinear) return cosine * (range - nearest) / range;
        if (light.falloff == FalloffQuadratic) {
            return cosine * (range * range - nearest * nearest) / (range * range);
        }
        // Any other falloff keeps full strength up to the range.
        return cosine;
    }

    std::span<const float> positions_;
    std::span<const uint32_t> indices_;
    Vec low_{};
    Vec cellSize_{};
    double largestRadius_ = 0;
    int cells_ = 1;
    std::vector<uint32_t> first_;  // per cell, where its triangles start in order_
    std::vector<uint32_t> order_;
};

}  // namespace

std::vector<std::string> NotesOnLightsReachingNoFace(std::span<const float> positions,
                                                     std::span<const uint32_t> indices,
                                                     const std::vector<LightFileRecord>& lights) {
    std::vector<std::string> notes;
    // Without triangles there is nothing to report on, so no light is named.
    if (indices.empty()) return notes;
    const TriangleGrid grid(positions, indices);
    for (const LightFileRecord& light : lights) {
        if (grid.Reaches(light)) continue;
        char line[256];
        snprintf(line, sizeof line,
                 "the light at (%g, %g, %g) reaches no face: each has it behind, in its plane "
                 "or out of its range %g, so it lights nothing",
                 light.position[0], light.position[1], light.position[2], light.range);
        notes.push_back(line);
    }
    return notes;
}

}  // namespace interchange

/*
 * Judges an unwrapped lightmap layout by the average number of texels per chart and, when that is
 * too low, words a note with a larger-scale figure to act on. The test on the report's totals
 * comes first, so the triangles are summed only for a layout that fails it.
 */
#include "interchange/layout_advice.h"

#include <cmath>
#include <cstdio>

namespace interchange {

namespace {

double SurfaceArea(std::span<const float> positions, std::span<const uint32_t> indices) {
    double area = 0;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const float* a = &positions[3ull * indices[t]];
        const float* b = &positions[3ull * indices[t + 1]];
        const float* c = &positions[3ull * indices[t + 2]];
        // Widened to double before subtracting, so small edges far from the origin lose nothing
        // more to rounding.
        const double e1[3] = {double{b[0]} - a[0], double{b[1]} - a[1], double{b[2]} - a[2]};
        const double e2[3] = {double{c[0]} - a[0], double{c[1]} - a[1], double{c[2]} - a[2]};
        const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                             e1[0] * e2[1] - e1[1] * e2[0]};
        const double twice = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // The cross product's length is twice the triangle's area. A triangle that gives no finite
        // number is left out, or it would spoil the whole sum.
        if (std::isfinite(twice)) area += twice / 2;
    }
    return area;
}

}  // namespace

std::optional<std::string> CoarseLayoutNote(std::span<const float> positions,
                                            std::span<const uint32_t> indices,
                                            const unwrap::UnwrapResult& layout) {
    const unwrap::UnwrapReport& report = layout.report;
    // Both values are divisors below; the negated comparison turns away NaN as well.
    if (layout.chartCount <= 0 || !(report.texelsPerUnit > 0)) return std::nullopt;
    const double perChart = double(report.total.coveredTexels) / layout.chartCount;
    if (perChart >= kFewestTexelsPerChart) return std::nullopt;
    const double area = SurfaceArea(positions, indices);
    if (!(area > 0)) return std::nullopt;
    // Solves charts * 64 * size² = area for the size: 25,600 square units in 100 charts give
    // sqrt(25600 / 6400) = 2 units a texel.
    const double suggested = std::sqrt(area / (layout.chartCount * kSuggestedTexelsPerChart));
    char line[320];
    snprintf(line, sizeof line,
             "the lightmap layout is too coarse for the model: %d charts cover %lld texels, "
             "%.1f each on average (%d none), at %.4g units a texel, so light shows little "
             "detail and padding fills most of the pages; --texel-size %.3g gives each chart "
             "about %.0f texels",
             layout.chartCount, static_cast<long long>(report.total.coveredTexels), perChart,
             report.chartsWithoutTexels, 1 / report.texelsPerUnit, suggested,
             kSuggestedTexelsPerChart);
    return std::string(line);
}

}  // namespace interchange

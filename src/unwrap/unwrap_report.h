#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace unwrap {

struct UnwrapMesh;
struct UnwrapResult;

// Quality of the texels of one page, or of all pages together, measured on the final UVs
// with the bake's own coverage rule.
struct PageReport {
    int charts = 0;
    int64_t coveredTexels = 0;
    double utilization = 0;    // share of the page texels covered by some chart
    double densitySpread = 0;  // area-weighted coefficient of variation of texels per unit
    double worstStretch = 1;   // largest ratio of a triangle's singular values
    int64_t overlappingTexels = 0;
    // Smallest number of empty texels between covered texels of two charts; none when no two
    // charts come within the searched distance.
    std::optional<int> smallestGap;
};

struct UnwrapReport {
    std::vector<PageReport> pages;
    PageReport total;
    int degenerateTriangles = 0;  // zero area or not finite: zero UV area, in no chart
    int chartsSplitToFlatten = 0;
    int chartsSplitToFitPage = 0;
    int chartsScaledToFitPage = 0;  // still too large after splitting, drawn smaller
    int chartsWithoutTexels = 0;
    bool fitsRequestedPages = true;  // fitted mode: false when even the lowest density overflowed
    double texelsPerUnit = 0;
    double chartSeconds = 0;
    double flattenSeconds = 0;
    double packSeconds = 0;
    double totalSeconds = 0;
};

// Measures the texels of `result` page by page, and counts the charts that cover none; the
// degenerate and split counts and the times are left as they are.
// `gapSearchLimit` bounds how far apart two charts are looked for.
void MeasurePages(const UnwrapMesh& mesh, const UnwrapResult& result, int pageSize,
                  int gapSearchLimit, UnwrapReport& report);

// The report as lines of text, totals first, then one line per page.
std::vector<std::string> FormatReport(const UnwrapReport& report);

}  // namespace unwrap

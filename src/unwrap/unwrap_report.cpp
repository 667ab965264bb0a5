/*
 * Judges a finished layout by drawing its charted triangles into a grid of chart labels, one page
 * at a time. Coverage, overlaps and gaps are read from that grid, while density and stretch come
 * from the triangles themselves. MeasurePages first sorts faces by page, then fills a PageReport
 * for each page and folds them into the total. FormatReport only turns stored numbers into text,
 * so it belongs after both the measuring and the timing.
 */
#include "unwrap/unwrap_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "unwrap/texel_coverage.h"
#include "unwrap/unwrap.h"
#include "unwrap/uv_stretch.h"

namespace unwrap {
namespace {

// Both marks are negative, so they can share a label cell with chart numbers, which start at 0.
constexpr int32_t kEmpty = -1;
constexpr int32_t kShared = -2;  // covered by two charts

// Area-weighted sums of texels per unit over the faces of a page.
struct DensitySums {
    double weight = 0, sum = 0, sumSquares = 0;

    void Add(double density, double area) {
        weight += area;
        sum += density * area;
        sumSquares += density * density * area;
    }
    void Add(const DensitySums& other) {
        weight += other.weight;
        sum += other.sum;
        sumSquares += other.sumSquares;
    }
    // Standard deviation divided by mean, worked out from the sums alone. Densities 1 and 3 over
    // equal areas of 1 give weight 2, sum 4 and squares 10, so the mean is 2, the variance 5 - 4 =
    // 1 and the spread 0.5. Rounding can push the variance of equal densities just below zero, and
    // the clamp keeps the root from becoming NaN.
    double Spread() const {
        if (!(weight > 0) || !(sum > 0)) return 0;
        double mean = sum / weight;
        double variance = std::max(0.0, sumSquares / weight - mean * mean);
        return std::sqrt(variance) / mean;
    }
};

Vec3 Position(const UnwrapMesh& mesh, uint32_t v) {
    // The index is widened first, so tripling a large 32-bit index doesn't wrap.
    const float* p = &mesh.positions[size_t{v} * 3];
    return {p[0], p[1], p[2]};
}

// Smallest number of empty texels between two charts' covered texels, looking no further
// than `limit`. The nearest pair always includes a texel on a chart's edge (one with an
// empty or foreign neighbour), so only those are searched from.
std::optional<int> SmallestGap(const std::vector<int32_t>& label, int size, int limit) {
    // Beyond the page everything reads as empty, so rings may run off the grid and a covered texel
    // on the border counts as an edge.
    auto at = [&](int x, int y) {
        return x < 0 || y < 0 || x >= size || y >= size ? kEmpty : label[size_t(y) * size + x];
    };
    // Whether a texel of another chart lies on the square ring at distance d around (x, y).
    auto foreignOnRing = [&](int x, int y, int d, int32_t own) {
        // Walks the four sides at once; the corners are looked at twice, which does no harm. Since
        // the ring is square, diagonal neighbours are at distance 1.
        for (int i = -d; i <= d; ++i) {
            int32_t ring[4] = {at(x + i, y - d), at(x + i, y + d), at(x - d, y + i),
                               at(x + d, y + i)};
            for (int32_t other : ring) {
                // A shared texel differs from every chart number, so it counts as foreign, and a
                // chart's own texel beside an overlap gives a gap of 0.
                if (other != kEmpty && other != own) return true;
            }
        }
        return false;
    };
    std::optional<int> gap;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int32_t own = at(x, y);
            if (own == kEmpty) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy) {
                for (int dx = -1; dx <= 1 && !edge; ++dx) edge = at(x + dx, y + dy) != own;
            }
            if (!edge) continue;
            // Once a gap is known, only rings that would give a smaller one are searched. Charts
            // in columns 3 and 6 meet at d = 3, a gap of 2, and from then on only rings 1 and 2
            // are tried. With a gap of 0 the loop no longer runs. Before the first find, limit + 1
            // rings allow a gap of exactly `limit`.
            int reach = gap ? *gap : limit + 1;
            for (int d = 1; d <= reach; ++d) {
                if (foreignOnRing(x, y, d, own)) {
                    gap = d - 1;
                    break;
                }
            }
        }
    }
    return gap;
}

std::string FormatLine(const char* name, const PageReport& page) {
    char gap[32];
    if (page.smallestGap) {
        std::snprintf(gap, sizeof gap, "%d", *page.smallestGap);
    } else {
        std::snprintf(gap, sizeof gap, "none near");
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: charts %d, utilization %.3f, density spread %.3f, worst stretch %.3f, "
                  "overlapping texels %lld, smallest gap %s",
                  name, page.charts, page.utilization, page.densitySpread, page.worstStretch,
                  static_cast<long long>(page.overlappingTexels), gap);
    return line;
}

}  // namespace

void MeasurePages(const UnwrapMesh& mesh, const UnwrapResult& result, int pageSize,
                  int gapSearchLimit, UnwrapReport& report) {
    int pages = std::max(result.pageCount, 1);
    report.pages.assign(pages, PageReport{});
    std::vector<DensitySums> density(pages);
    std::vector<std::set<int32_t>> charts(pages);
    std::vector<std::vector<uint32_t>> faces(pages);
    size_t triangles = result.triangleChart.size();
    for (size_t t = 0; t < triangles; ++t) {
        // Triangles in no chart are left out of every figure here.
        if (result.triangleChart[t] < 0) continue;
        int page = result.trianglePage[t];
        faces[page].push_back(static_cast<uint32_t>(t));
        charts[page].insert(result.triangleChart[t]);
    }

    std::vector<int32_t> label;
    std::vector<int64_t> chartTexels(result.chartCount, 0);
    double texels = double(pageSize) * pageSize;
    for (int page = 0; page < pages; ++page) {
        PageReport& out = report.pages[page];
        label.assign(size_t(pageSize) * pageSize, kEmpty);
        for (uint32_t t : faces[page]) {
            int32_t chart = result.triangleChart[t];
            Vec3 p[3];
            Vec2 uv[3], texel[3];
            for (int k = 0; k < 3; ++k) {
                const UnwrapVertex& v = result.vertices[result.indices[t * 3 + k]];
                p[k] = Position(mesh, v.source);
                uv[k] = {v.u, v.v};
                // Works back from the stored float UVs, so their rounding is part of what is
                // measured.
                texel[k] = uv[k] * pageSize;
            }
            ForEachCoveredTexel(texel[0], texel[1], texel[2], 0.0, [&](int x, int y) {
                // A column past the page's edge would otherwise land in the next row of `label`.
                if (x < 0 || y < 0 || x >= pageSize || y >= pageSize) return;
                int32_t& cell = label[size_t(y) * pageSize + x];
                // A cell goes from empty to a chart to shared and never back, so a texel counts at
                // most once as covered and once as overlapping. Faces of one chart that meet on a
                // texel are no overlap. chartTexels credits only the first chart to reach a texel,
                // so one lying wholly on top of earlier charts ends with none.
                if (cell == kEmpty) {
                    cell = chart;
                    ++out.coveredTexels;
                    ++chartTexels[chart];
                } else if (cell != chart && cell != kShared) {
                    cell = kShared;
                    ++out.overlappingTexels;
                }
            });
            double surface = 0.5 * Length(Cross(p[1] - p[0], p[2] - p[0]));
            double flat = 0.5 * std::abs(DoubleSignedArea(texel[0], texel[1], texel[2]));
            // The root turns an area ratio into texels per unit of length: 16 square texels on 4
            // square units is a density of 2. The surface is the weight, so large faces count for
            // more.
            if (surface > 0) density[page].Add(std::sqrt(flat / surface), surface);
            Stretch s = TriangleStretch(p, uv);
            // A face with no smallest stretch, such as one flattened to a line, is reported as
            // infinitely stretched. Measuring on UVs rather than texels is fine because a uniform
            // scale cancels in the ratio.
            double ratio = s.smallest > 0 ? s.largest / s.smallest : INFINITY;
            out.worstStretch = std::max(out.worstStretch, ratio);
        }
        out.charts = static_cast<int>(charts[page].size());
        out.utilization = out.coveredTexels / texels;
        out.densitySpread = density[page].Spread();
        out.smallestGap = SmallestGap(label, pageSize, gapSearchLimit);
    }

    PageReport& total = report.total;
    total = PageReport{};
    DensitySums all;
    for (int page = 0; page < pages; ++page) {
        const PageReport& p = report.pages[page];
        total.charts += p.charts;
        total.coveredTexels += p.coveredTexels;
        total.overlappingTexels += p.overlappingTexels;
        total.worstStretch = std::max(total.worstStretch, p.worstStretch);
        // Pages without a gap are passed over, so the total has none only if no page has one.
        if (p.smallestGap && (!total.smallestGap || *p.smallestGap < *total.smallestGap)) {
            total.smallestGap = p.smallestGap;
        }
        // Adding the sums, not the pages' spreads, also brings out differences in density between
        // pages.
        all.Add(density[page]);
    }
    total.utilization = total.coveredTexels / (texels * pages);
    // Counted after all pages, when every chart has had its chance to claim texels.
    report.chartsWithoutTexels =
        static_cast<int>(std::count(chartTexels.begin(), chartTexels.end(), int64_t{0}));
    total.densitySpread = all.Spread();
}

std::vector<std::string> FormatReport(const UnwrapReport& report) {
    std::vector<std::string> lines;
    lines.push_back(FormatLine("total", report.total));
    char line[256];
    std::snprintf(line, sizeof line,
                  "pages %zu, texels per unit %.4g, degenerate triangles %d, charts split to "
                  "flatten %d, split to fit a page %d, scaled to fit a page %d, without texels %d%s",
                  report.pages.size(), report.texelsPerUnit, report.degenerateTriangles,
                  report.chartsSplitToFlatten, report.chartsSplitToFitPage,
                  report.chartsScaledToFitPage, report.chartsWithoutTexels,
                  report.fitsRequestedPages ? "" : ", more pages than asked for");
    // The text is copied into a std::string, so the buffer is free for the next line.
    lines.push_back(line);
    std::snprintf(line, sizeof line, "time %.3f s: charts %.3f, flatten %.3f, pack %.3f",
                  report.totalSeconds, report.chartSeconds, report.flattenSeconds,
                  report.packSeconds);
    lines.push_back(line);
    for (size_t page = 0; page < report.pages.size(); ++page) {
        std::string name = "page " + std::to_string(page);
        lines.push_back(FormatLine(name.c_str(), report.pages[page]));
    }
    return lines;
}

}  // namespace unwrap

/*
 * Takes a mesh all the way to a lightmap layout: it checks the input, cuts charts, flattens and
 * aligns them, packs them, and writes a vertex list split at the chart seams. The packing's
 * placements run parallel to the chart list, so charts may be split or added only before packing.
 * At a fixed density, oversized charts are cut down first and running out of pages throws; with
 * fitted pages a failed fit is only flagged in the report. Measuring comes last because it reads
 * the finished vertices and indices.
 */
#include "unwrap/unwrap.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "unwrap/chart_growth.h"
#include "unwrap/chart_orientation.h"
#include "unwrap/chart_packer.h"
#include "unwrap/chart_raster.h"
#include "unwrap/chart_split.h"
#include "unwrap/mesh_topology.h"

namespace unwrap {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Validate(const UnwrapMesh& mesh, const UnwrapOptions& options) {
    // A power of two has a single bit set: 256 & 255 is 0, while 96 & 95 is 64. Zero would pass
    // the bit test, so the lower bound is checked first.
    bool powerOfTwo = options.pageSize >= 1 && (options.pageSize & (options.pageSize - 1)) == 0;
    if (!powerOfTwo || options.pageSize > 4096) {
        throw std::invalid_argument("page size must be a power of two up to 4096");
    }
    // The half is an integer division, so a page of 2 admits only padding 0 and a page of 1 admits
    // none at all.
    if (options.padding < 0 || options.padding >= options.pageSize / 2) {
        throw std::invalid_argument("padding must be at least zero and under half a page");
    }
    // The comparisons are negated so that NaN is refused too: each comparison with NaN is false,
    // and a plain `<= 0` would let it through.
    if (!(options.hardAngleDegrees >= 0) || !(options.chartConeDegrees > 0) ||
        !(options.chartConeDegrees < 90) || !(options.maxStretch > 1)) {
        throw std::invalid_argument("chart angles or stretch limit out of range");
    }
    if (options.mode == PackMode::FixedDensity && !(options.texelSize > 0)) {
        throw std::invalid_argument("texel size must be above zero");
    }
    if (options.mode == PackMode::FittedPages && options.pages < 1) {
        throw std::invalid_argument("at least one page is needed");
    }
    // This has to follow the page size check, because MaxLightmapPages divides by the page's area.
    // At 4096 texels a side the default limit gives 2^28 / 2^24 = 16 pages, so asking for 17
    // throws.
    if (options.mode == PackMode::FittedPages &&
        options.pages > MaxLightmapPages(options.pageSize, options.maxTexels)) {
        throw std::invalid_argument(
            std::to_string(options.pages) + " pages of " + std::to_string(options.pageSize) +
            " texels a side are more than the " + std::to_string(options.maxTexels) +
            " texels a level's lightmaps may hold");
    }
    if (mesh.positions.size() % 3 != 0 || mesh.indices.size() % 3 != 0) {
        throw std::invalid_argument("positions and indices must come in threes");
    }
    size_t vertices = mesh.positions.size() / 3;
    // Later steps index positions straight from these values with no check of their own.
    for (uint32_t index : mesh.indices) {
        if (index >= vertices) throw std::invalid_argument("triangle index past the last vertex");
    }
}

// A number as a person writes it: no trailing zeros.
std::string ShortText(double value) {
    // Stream formatting gives 0.1 as "0.1", where std::to_string would give "0.100000".
    std::ostringstream text;
    text << value;
    return text.str();
}

void AlignAll(std::vector<FlatChart>& charts) {
    for (FlatChart& chart : charts) AlignToSmallestBox(chart.uv);
}

// At a fixed density a chart wider than a page is split until its pieces fit; a single face
// still too wide is drawn smaller.
void FitChartsToPage(const MeshTopology& topology, const UnwrapOptions& options, double scale,
                     std::vector<FlatChart>& charts, UnwrapReport& report) {
    std::vector<int32_t> scratch(topology.triangleCount(), -1);
    // The size is read anew on each pass, so pieces appended below get their own turn. The piece
    // put back into slot i is tested again by the inner loop.
    for (size_t i = 0; i < charts.size(); ++i) {
        while (ChartSpan(charts[i], scale) > options.pageSize) {
            if (charts[i].faces.size() == 1) {
                double span = ChartSpan(charts[i], 1) - 2;
                // Brings span * scale down to pageSize - 3. With a page of 256 and span * scale at
                // 506, the factor is 253 / 506 = 0.5. The loop then ends without measuring the
                // chart again.
                double shrink = (options.pageSize - 3) / (span * scale);
                for (Vec2& p : charts[i].uv) p = p * shrink;
                ++report.chartsScaledToFitPage;
                break;
            }
            // Counts cuts rather than original charts: a chart whose pieces are cut again adds
            // more than one.
            ++report.chartsSplitToFitPage;
            auto pieces = SplitChart(topology, charts[i].faces, scratch);
            std::vector<FlatChart> flat = FlattenCharts(topology, std::move(pieces),
                                                        options.maxStretch,
                                                        report.chartsSplitToFlatten);
            AlignAll(flat);
            // One piece takes over the slot of the chart it came from and the rest go to the end,
            // so no index shifts. This relies on `flat` holding at least one chart. The appends
            // may reallocate `charts`, which is why it is indexed by i and no reference is kept.
            charts[i] = std::move(flat.back());
            flat.pop_back();
            for (FlatChart& piece : flat) charts.push_back(std::move(piece));
        }
    }
}

// Gives every chart corner its own vertex, shared by the faces of that chart only.
void WriteVertices(const UnwrapMesh& mesh, const MeshTopology& topology,
                   const std::vector<FlatChart>& charts, const Packing& packing, int pageSize,
                   UnwrapResult& result) {
    size_t triangles = topology.triangleCount();
    result.indices.assign(triangles * 3, 0);
    result.triangleChart.assign(triangles, -1);
    result.trianglePage.assign(triangles, 0);
    // -2 marks a source vertex not yet used. It can't be -1, which is the owner given to
    // degenerate triangles below.
    std::vector<int32_t> ownerChart(mesh.positions.size() / 3, -2);
    std::vector<uint32_t> vertexOf(ownerChart.size());
    auto vertexFor = [&](uint32_t source, int32_t chart, Vec2 texel) {
        // Only the latest chart to use a source vertex is remembered. That is enough because the
        // charts are written one after another; interleaving their faces would create duplicate
        // vertices. A source vertex used by charts 0 and 1 comes out twice, once for each.
        if (ownerChart[source] != chart) {
            ownerChart[source] = chart;
            vertexOf[source] = static_cast<uint32_t>(result.vertices.size());
            // Clamping after the conversion to float keeps a corner on the page's border from
            // leaving the 0 to 1 range through rounding.
            float u = std::clamp(static_cast<float>(texel.x / pageSize), 0.0f, 1.0f);
            float v = std::clamp(static_cast<float>(texel.y / pageSize), 0.0f, 1.0f);
            result.vertices.push_back({source, u, v});
        }
        return vertexOf[source];
    };
    for (size_t c = 0; c < charts.size(); ++c) {
        const FlatChart& chart = charts[c];
        const ChartPlacement& place = packing.placements[c];
        for (size_t f = 0; f < chart.faces.size(); ++f) {
            uint32_t t = chart.faces[f];
            result.triangleChart[t] = static_cast<int32_t>(c);
            result.trianglePage[t] = place.page;
            for (int k = 0; k < 3; ++k) {
                // chart.corners picks an entry of the chart's own uv list, while t numbers the
                // mesh's triangles. Writing to t * 3 + k keeps the source order although faces are
                // visited chart by chart.
                Vec2 texel = ChartTexel(chart.uv[chart.corners[f][k]], packing.scale,
                                        place.quarterTurns, place.offset);
                result.indices[t * 3 + k] =
                    vertexFor(mesh.indices[t * 3 + k], static_cast<int32_t>(c), texel);
            }
        }
    }
    // Degenerate triangles keep chart -1 and page 0 from the assigns above. With -1 as their owner
    // they share vertices among themselves but never with a chart, whose UVs would differ.
    for (size_t t = 0; t < triangles; ++t) {
        if (!topology.degenerate[t]) continue;
        for (int k = 0; k < 3; ++k) result.indices[t * 3 + k] = vertexFor(mesh.indices[t * 3 + k], -1, {});
    }
}

}  // namespace

UnwrapResult Unwrap(const UnwrapMesh& mesh, const UnwrapOptions& options) {
    Validate(mesh, options);
    Clock::time_point start = Clock::now();
    UnwrapResult result;
    UnwrapReport& report = result.report;

    MeshTopology topology = BuildTopology(mesh, options.hardAngleDegrees);
    for (uint8_t d : topology.degenerate) report.degenerateTriangles += d;
    auto grown = GrowCharts(topology, options.chartConeDegrees);
    report.chartSeconds = SecondsSince(start);

    Clock::time_point flattenStart = Clock::now();
    std::vector<FlatChart> charts = FlattenCharts(topology, std::move(grown), options.maxStretch,
                                                  report.chartsSplitToFlatten);
    AlignAll(charts);
    report.flattenSeconds = SecondsSince(flattenStart);

    Clock::time_point packStart = Clock::now();
    Packing packing;
    if (options.mode == PackMode::FixedDensity) {
        double scale = 1.0 / options.texelSize;
        // Must run before the reporter is built and the charts are packed, since both take the
        // chart list as it stands and this may lengthen it.
        FitChartsToPage(topology, options, scale, charts, report);
        PackingReporter reporter(options.packingProgress, options.packingProgressEvery,
                                 static_cast<int>(charts.size()));
        reporter.BeginDensity(1, 1, scale);
        const int maxPages = MaxLightmapPages(options.pageSize, options.maxTexels);
        std::optional<Packing> packed =
            PackAtScale(charts, scale, options.pageSize, options.padding, maxPages, reporter);
        if (!packed) {
            throw std::invalid_argument(
                "at " + ShortText(options.texelSize) + " units a texel the charts need more " +
                "than " + std::to_string(maxPages) + " pages of " +
                std::to_string(options.pageSize) + " texels a side, the " +
                std::to_string(options.maxTexels) +
                " texels a level's lightmaps may hold; choose a larger texel size");
        }
        packing = *packed;
        reporter.Finish(1, scale);
    } else {
        PackingReporter reporter(options.packingProgress, options.packingProgressEvery,
                                 static_cast<int>(charts.size()));
        packing = PackFitted(charts, options.pageSize, options.padding, options.pages, reporter);
        // Set in this mode only; at a fixed density the flag keeps its default of true, as too
        // many pages throws instead.
        report.fitsRequestedPages = packing.fits;
    }
    // A mesh that yields no charts still gets one page, so the page 0 given to degenerate
    // triangles exists.
    packing.pageCount = std::max(packing.pageCount, 1);
    report.packSeconds = SecondsSince(packStart);
    report.texelsPerUnit = packing.scale;

    WriteVertices(mesh, topology, charts, packing, options.pageSize, result);
    result.chartCount = static_cast<int>(charts.size());
    result.pageCount = packing.pageCount;
    // Taken before measuring, so the total leaves out the time MeasurePages needs. The gap search
    // reaches two texels past the padding: with padding 2 it can tell gaps of up to 4.
    report.totalSeconds = SecondsSince(start);
    MeasurePages(mesh, result, options.pageSize, options.padding + 2, report);
    return result;
}

int MaxLightmapPages(int pageSize, int64_t maxTexels) {
    // Widened before multiplying, as a side of 65536 would overflow a 32-bit product. The page
    // size must not be zero. The quotient is clamped while still 64 bits wide, so the cast to int
    // can't wrap.
    const int64_t pageTexels = int64_t{pageSize} * pageSize;
    return static_cast<int>(std::clamp<int64_t>(maxTexels / pageTexels, 1, INT32_MAX));
}

}  // namespace unwrap

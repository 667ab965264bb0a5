/*
 * Places flattened charts on square texel pages, either at a given scale or at the highest scale
 * found to fit a given number of pages. One packing pass goes through the charts from large to
 * small, tries both quarter turns on each page in turn and opens a new page when the existing ones
 * have no room. The fitted search runs such passes repeatedly: it lowers the scale until one
 * succeeds, then closes in on the limit by bisection. Each pass starts with empty pages and a new
 * memo, so nothing carries over between scales but the bounds.
 */
#include "unwrap/chart_packer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "unwrap/page_occupancy.h"
#include "unwrap/search_memo.h"

namespace unwrap {
namespace {

// Relative precision of the fitted scale search.
constexpr double kScalePrecision = 1.005;
// Each failed attempt halves the scale, so the last one runs at 0.7 / 2^23 of the upper bound.
constexpr int kLowerScaleAttempts = 24;

struct Extent {
    double width, height;
};

Extent ChartExtent(const FlatChart& chart) {
    Vec2 low{INFINITY, INFINITY}, high{-INFINITY, -INFINITY};
    for (Vec2 p : chart.uv) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {high.x - low.x, high.y - low.y};
}

// Large charts first: small ones then fill the holes left between them.
std::vector<size_t> PackingOrder(const std::vector<FlatChart>& charts) {
    std::vector<double> size(charts.size());
    for (size_t i = 0; i < charts.size(); ++i) {
        Extent e = ChartExtent(charts[i]);
        size[i] = e.width * e.height;
    }
    std::vector<size_t> order(charts.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so charts with equal boxes keep their input order and the packing is repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size[a] > size[b]; });
    return order;
}

// Summed from the UVs, which have the surface's area in world units. The areas are signed, so
// faces must run counter-clockwise.
double SurfaceArea(const std::vector<FlatChart>& charts) {
    double area = 0;
    for (const FlatChart& chart : charts) {
        for (const auto& c : chart.corners) {
            area += 0.5 * DoubleSignedArea(chart.uv[c[0]], chart.uv[c[1]], chart.uv[c[2]]);
        }
    }
    return area;
}

// Whether two charts draw the same rasters: the same faces on the same UVs, bit for bit.
bool SameShape(const FlatChart& a, const FlatChart& b) {
    // Comparing bytes treats 0.0 and -0.0 as different, which costs only a second drawing of the
    // same chart.
    return a.corners == b.corners && a.uv.size() == b.uv.size() &&
           (a.uv.empty() || std::memcmp(a.uv.data(), b.uv.data(), a.uv.size() * sizeof(Vec2)) == 0);
}

// Scales the search below tries between `low` and `high`: each halves the ratio's logarithm.
int SearchSteps(double low, double high) {
    // For low = 0.7 and high = 1 the ratio is about 1.43, and seven square roots bring it under
    // 1.005: 7 steps.
    int steps = 0;
    for (double ratio = high / low; ratio > kScalePrecision; ratio = std::sqrt(ratio)) ++steps;
    return steps;
}

}  // namespace

double ChartSpan(const FlatChart& chart, double scale) {
    Extent e = ChartExtent(chart);
    // Shifting to the grid puts the low edge anywhere within the first texel, and the far edge is
    // rounded up. A span of 3.4 starting at 0.9 ends at 4.3 and takes 5 texels, within 3.4 + 2.
    return std::max(e.width, e.height) * scale + 2;
}

// First fit over the pages, best turn within a page. Gives none as soon as one chart would need a
// page beyond `maxPages`, leaving the remaining charts untried.
std::optional<Packing> PackAtScale(const std::vector<FlatChart>& charts, double scale,
                                   int pageSize, int padding, int maxPages,
                                   PackingReporter& reporter) {
    Packing packing;
    packing.scale = scale;
    packing.placements.resize(charts.size());
    std::vector<PageOccupancy> pages;
    SearchMemo memo;
    int placedCharts = 0;
    // Both quarter turns of the aligned chart; the one reaching less far up wins. Repeated
    // parts of a model flatten to the same chart, which the packing order puts side by side:
    // their rasters are drawn once.
    const FlatChart* drawn = nullptr;
    ChartRaster turns[2];
    SquareSketch sketches[2];
    SearchMemo::Entry* memories[2] = {};
    for (size_t index : PackingOrder(charts)) {
        if (!drawn || !SameShape(*drawn, charts[index])) {
            drawn = &charts[index];
            for (int turn = 0; turn < 2; ++turn) {
                turns[turn] = RasterizeChart(*drawn, scale, turn, padding);
                sketches[turn] = PageOccupancy::Sketch(turns[turn], padding);
                memories[turn] = &memo.For(turns[turn]);
            }
        }
        bool placed = false;
        // Ends by placing the chart or returning: the index one past the last page opens a fresh
        // page.
        for (size_t page = 0; !placed; ++page) {
            bool fresh = page == pages.size();
            if (fresh) {
                if (static_cast<int>(pages.size()) == maxPages) return std::nullopt;
                pages.emplace_back(pageSize, padding);
            }
            std::optional<Spot> best;
            int bestTurn = 0;
            for (int turn = 0; turn < 2; ++turn) {
                SearchMemo::Entry& memory = *memories[turn];
                // The memo entry may date from when there were fewer pages; new pages start
                // unsearched, from the corner.
                if (memory.from.size() <= page) {
                    memory.from.resize(page + 1, Spot{0, 0});
                    memory.noRoom.resize(page + 1, false);
                }
                if (memory.noRoom[page]) continue;
                std::optional<Spot> spot =
                    pages[page].Find(turns[turn], sketches[turn], memory.from[page]);
                // Both memories hold because charts are only added to a page during a pass: a
                // shape that found no room will find none later, and the search can resume at the
                // last spot found.
                memory.noRoom[page] = !spot;
                if (!spot) continue;
                memory.from[page] = *spot;
                // Compares the far edges in y: a spot at 20 with height 15 reaches 35 and beats
                // one at 10 with height 30. On a tie the unturned chart stays.
                if (!best || spot->y + turns[turn].height < best->y + turns[bestTurn].height) {
                    best = spot;
                    bestTurn = turn;
                }
            }
            if (!best) {
                if (fresh) return std::nullopt;  // fits no empty page, so never will
                continue;
            }
            const ChartRaster& raster = turns[bestTurn];
            pages[page].Place(raster, *best);
            // Stored under the chart's own index, not its packing order, so placements match the
            // input. Adding the spot turns the raster's local offset into a page position.
            packing.placements[index] = {static_cast<int>(page), raster.quarterTurns,
                                         raster.offset + Vec2{double(best->x), double(best->y)}};
            placed = true;
        }
        reporter.Placed(++placedCharts);
    }
    packing.pageCount = static_cast<int>(pages.size());
    return packing;
}

// Brackets the scale between one that fits and one that does not, then bisects.
Packing PackFitted(const std::vector<FlatChart>& charts, int pageSize, int padding, int pages,
                   PackingReporter& reporter) {
    if (charts.empty()) {
        reporter.Finish(0, 1);
        return Packing{{}, 1, 1, true};
    }
    double largest = 0;
    for (const FlatChart& chart : charts) largest = std::max(largest, ChartSpan(chart, 1) - 2);
    // Every texel covered is the most any scale can reach; the largest chart must fit a page.
    double high = std::sqrt(double(pages) * pageSize * pageSize / SurfaceArea(charts));
    // The 2 texels are the allowance ChartSpan adds, so the largest chart still fits a page at
    // this scale.
    if (largest > 0) high = std::min(high, (pageSize - 2) / largest);
    double low = high * 0.7;
    int tried = 0;
    std::optional<Packing> best;
    for (int attempt = 0; attempt < kLowerScaleAttempts && !best; ++attempt) {
        // Should this scale fit, the search between it and `high` follows.
        ++tried;
        reporter.BeginDensity(tried, tried + SearchSteps(low, high), low);
        best = PackAtScale(charts, low, pageSize, padding, pages, reporter);
        if (!best) {
            // A scale that failed becomes the upper bound, which keeps the bracket for the
            // bisection narrow.
            high = low;
            low *= 0.5;
        }
    }
    if (!best) {
        ++tried;
        reporter.BeginDensity(tried, tried, low);
        // With the page limit lifted, the dereference relies on every chart fitting an empty page.
        Packing overflow = *PackAtScale(charts, low, pageSize, padding, INT32_MAX, reporter);
        overflow.fits = false;
        reporter.Finish(tried, overflow.scale);
        return overflow;
    }
    // Here `best` is the packing at `low`, and `high` is the bound or a scale that failed. The
    // geometric mean halves the ratio evenly: 0.7 and 1 give about 0.837.
    while (high > low * kScalePrecision) {
        double middle = std::sqrt(low * high);
        ++tried;
        reporter.BeginDensity(tried, tried + SearchSteps(low, middle), middle);
        if (auto packing = PackAtScale(charts, middle, pageSize, padding, pages, reporter)) {
            best = std::move(packing);
            low = middle;
        } else {
            high = middle;
        }
    }
    reporter.Finish(tried, best->scale);
    return *best;
}

}  // namespace unwrap

#pragma once

#include <optional>
#include <vector>

#include "unwrap/chart_flattening.h"
#include "unwrap/packing_progress.h"
#include "unwrap/vec.h"

namespace unwrap {

// Where one chart went: texel position = rotated uv * scale + offset on `page`.
struct ChartPlacement {
    int page = 0;
    int quarterTurns = 0;
    Vec2 offset;
};

struct Packing {
    std::vector<ChartPlacement> placements;  // one per chart
    int pageCount = 0;
    double scale = 0;  // texels per world unit
    bool fits = true;  // fitted packing: everything found room in the pages asked for
};

// Packs charts (aligned, in world units) at `scale` texels per unit onto as many pages as
// needed, up to `maxPages`; none when they need more. Every chart must fit on an empty page.
// Tells `reporter` each chart placed.
std::optional<Packing> PackAtScale(const std::vector<FlatChart>& charts, double scale,
                                   int pageSize, int padding, int maxPages,
                                   PackingReporter& reporter);

// Searches for the highest scale at which the charts fit on `pages` pages. If they do not fit
// even at the lowest scale tried, packs at that scale on more pages and clears `fits`. Tells
// `reporter` each scale tried, the charts placed and the end.
Packing PackFitted(const std::vector<FlatChart>& charts, int pageSize, int padding, int pages,
                   PackingReporter& reporter);

// Texels the chart's aligned bounding box spans at `scale`, with room for its sub-texel shift.
double ChartSpan(const FlatChart& chart, double scale);

}  // namespace unwrap

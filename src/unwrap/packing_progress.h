#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace unwrap {

// How far the packing has got. Charts are packed at one density after another (a fitted
// packing searches for the highest that fits; a fixed one has one), largest chart first, and
// a density that fails stops at the first chart that finds no room.
struct PackingProgress {
    int charts = 0;     // charts packed at each density
    int density = 0;    // the density being tried, counted from 1
    int densities = 0;  // densities the search will try: an estimate until `finished`
    int placed = 0;     // charts placed at this density so far
    double texelsPerUnit = 0;  // the density being tried
    // The last report: `density` and `densities` are the number tried and `placed` is
    // `charts`, the packing kept.
    bool finished = false;
};

using PackingProgressCallback = std::function<void(const PackingProgress&)>;

// "packing 3329 charts, density 4 of ~9, 1830 placed"; a single density is not counted.
std::string FormatPackingProgress(const PackingProgress& progress);

// Passes the packing's progress on: the first report and the last always, the others at most
// once per `every`. Does nothing, and reads no clock, without a callback.
class PackingReporter {
public:
    PackingReporter(PackingProgressCallback callback, std::chrono::nanoseconds every, int charts);

    void BeginDensity(int density, int densities, double texelsPerUnit);
    void Placed(int placed);
    // All charts are packed, at `densities` densities tried; the one kept is `texelsPerUnit`.
    void Finish(int densities, double texelsPerUnit);

private:
    void Report(bool always);

    using Clock = std::chrono::steady_clock;
    const PackingProgressCallback callback_;
    const std::chrono::nanoseconds every_;
    PackingProgress progress_;
    bool reported_ = false;
    Clock::time_point lastReport_;
};

}  // namespace unwrap

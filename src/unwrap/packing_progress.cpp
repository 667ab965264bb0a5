/*
 * Keeps one running progress record for a packing and hands it to a callback at a limited rate.
 * BeginDensity, Placed and Finish update the record first and then call Report, which decides
 * whether it goes out. A report held back is not queued; the next one sent carries the newest
 * values.
 */
#include "unwrap/packing_progress.h"

#include <utility>

namespace unwrap {

std::string FormatPackingProgress(const PackingProgress& progress) {
    std::string line = "packing " + std::to_string(progress.charts) + " charts, ";
    if (progress.densities > 1) {
        line += "density " + std::to_string(progress.density) + " of " +
                (progress.finished ? "" : "~") + std::to_string(progress.densities) + ", ";
    }
    return line + std::to_string(progress.placed) + " placed";
}

PackingReporter::PackingReporter(PackingProgressCallback callback, std::chrono::nanoseconds every,
                                 int charts)
    : callback_(std::move(callback)), every_(every) {
    progress_.charts = charts;
}

void PackingReporter::BeginDensity(int density, int densities, double texelsPerUnit) {
    progress_.density = density;
    progress_.densities = densities;
    progress_.placed = 0;
    progress_.texelsPerUnit = texelsPerUnit;
    // Forces a report only until one has gone out; later densities wait for the interval like any
    // other update.
    Report(!reported_);
}

void PackingReporter::Placed(int placed) {
    progress_.placed = placed;
    Report(false);
}

void PackingReporter::Finish(int densities, double texelsPerUnit) {
    progress_.density = densities;
    progress_.densities = densities;
    progress_.placed = progress_.charts;
    progress_.texelsPerUnit = texelsPerUnit;
    progress_.finished = true;
    Report(true);
}

void PackingReporter::Report(bool always) {
    if (!callback_) return;
    const Clock::time_point now = Clock::now();
    // The interval runs from the last report sent, so skipped calls do not push the next one back.
    if (!always && now - lastReport_ < every_) return;
    reported_ = true;
    lastReport_ = now;
    callback_(progress_);
}

}  // namespace unwrap

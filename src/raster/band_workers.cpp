/*
 * Runs one job at a time on a set of waiting threads plus the caller, which does band 0. Run
 * publishes the job, the worker count and a new round number under the mutex. Each worker wakes on
 * the changed round, does its band and counts itself out, and the last one wakes Run.
 */
#include "raster/band_workers.h"

#include <algorithm>

namespace platform {

namespace {

constexpr int kMaxDrawThreads = 16;

}  // namespace

BandWorkers::BandWorkers(int threads) {
    for (int band = 1; band < threads; ++band) workers_.emplace_back([this, band] { Work(band); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    start_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void BandWorkers::Run(const std::function<void(int band)>& job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only the address is kept, which is enough because Run does not return before running_ is
        // back at 0.
        job_ = &job;
        running_ = static_cast<int>(workers_.size());
        ++round_;
    }
    start_.notify_all();
    job(0);
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return running_ == 0; });
    job_ = nullptr;
}

void BandWorkers::Work(int band) {
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Comparing round numbers keeps a worker from missing a round announced before it
            // waits, or repeating one after a spurious wake-up.
            start_.wait(lock, [&] { return stopping_ || round_ != seen; });
            if (stopping_) return;
            seen = round_;
            job = job_;
        }
        (*job)(band);
        std::lock_guard<std::mutex> lock(mutex_);
        if (--running_ == 0) finished_.notify_one();
    }
}

int DefaultDrawThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may answer 0 when the count is unknown; the clamp turns that into 1.
    return std::clamp(cores, 1, kMaxDrawThreads);
}

}  // namespace platform

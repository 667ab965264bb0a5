#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// A few threads kept for the life of the device, so that sharing the rows of a frame among
// them costs one wake-up per frame rather than a thread start.
class BandWorkers {
public:
    // `threads` counts the caller, which always does band 0.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Runs job(band) for every band from 0 to threads() - 1 and returns when all have finished.
    void Run(const std::function<void(int band)>& job);

private:
    void Work(int band);

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable start_;
    std::condition_variable finished_;
    const std::function<void(int)>* job_ = nullptr;
    uint64_t round_ = 0;
    int running_ = 0;
    bool stopping_ = false;
};

// The threads a device draws with unless told otherwise: one per core, at most 16.
int DefaultDrawThreads();

}  // namespace platform

#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

// A FIFO made at `path` for the life of the object, where a reader is to refuse it without
// waiting for a writer. Should a reader wait on it regardless, after a few seconds a guard
// opens and closes the write end again and again, so each waiting open or read returns (with
// no bytes) and the test fails on blocked() instead of hanging.
class GuardedFifo {
public:
    explicit GuardedFifo(const std::filesystem::path& path);
    ~GuardedFifo();
    GuardedFifo(const GuardedFifo&) = delete;
    GuardedFifo& operator=(const GuardedFifo&) = delete;

    // Whether a reader waited on the FIFO until the guard let it go.
    bool blocked() const { return blocked_; }

private:
    void Guard();

    std::filesystem::path path_;
    std::atomic<bool> blocked_{false};
    std::mutex mutex_;
    std::condition_variable stopping_;
    bool stop_ = false;
    std::thread guard_;
};

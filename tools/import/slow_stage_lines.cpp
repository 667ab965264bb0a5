#include "slow_stage_lines.h"

#include <utility>

SlowStageLines::SlowStageLines(std::chrono::milliseconds after,
                               std::function<void(const std::string&)> print)
    : after_(after), print_(std::move(print)), watcher_([this] { Watch(); }) {
    // Once the watcher waits it holds no lock, so the import's fork of its reading process
    // never copies one the new thread took while starting (a sanitizer's allocator lock).
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return running_; });
}

SlowStageLines::~SlowStageLines() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    watcher_.join();
}

void SlowStageLines::Begin(const std::string& stage) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stage_ = stage;
        detail_.clear();
        shownOrBegun_ = Clock::now();
        shown_ = false;
        ++serial_;
    }
    changed_.notify_all();
}

void SlowStageLines::Tell(const std::string& detail) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stage_.empty()) return;
    detail_ = detail;
    // Shown here rather than by the watcher, so a stage that tells often shows its detail as
    // soon as it is due.
    const Clock::time_point now = Clock::now();
    if (now - shownOrBegun_ >= after_) Show(now);
}

void SlowStageLines::Show(Clock::time_point now) {
    print_(detail_.empty() ? stage_ : stage_ + ": " + detail_);
    shownOrBegun_ = now;
    shown_ = true;
}

void SlowStageLines::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    running_ = true;
    changed_.notify_all();
    uint64_t seen = 0;
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || serial_ != seen; });
        if (stopping_) return;
        seen = serial_;
        if (stage_.empty()) continue;
        if (changed_.wait_for(lock, after_, [&] { return stopping_ || serial_ != seen; })) {
            continue;
        }
        if (!shown_) Show(Clock::now());
    }
}

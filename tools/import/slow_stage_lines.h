#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Shows an import's stage once it has taken longer than `after`, so a quick import prints
// nothing but its summary and a slow one tells where it is. A stage that tells how far it has
// got shows again with that detail once per `after`.
class SlowStageLines {
public:
    SlowStageLines(std::chrono::milliseconds after, std::function<void(const std::string&)> print);
    ~SlowStageLines();
    SlowStageLines(const SlowStageLines&) = delete;
    SlowStageLines& operator=(const SlowStageLines&) = delete;

    // The stage now running; the one before it is over.
    void Begin(const std::string& stage);
    // How far the stage running has got: shown after it as "STAGE: DETAIL" when the stage has
    // run for `after` and no line has shown it in the last `after`.
    void Tell(const std::string& detail);
    // No stage runs any more.
    void Finish() { Begin(""); }

private:
    using Clock = std::chrono::steady_clock;

    void Watch();
    // Prints the stage with its latest detail; the lock is held.
    void Show(Clock::time_point now);

    const std::chrono::milliseconds after_;
    const std::function<void(const std::string&)> print_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string stage_;
    std::string detail_;
    Clock::time_point shownOrBegun_;  // when the stage last showed, or began if it has not
    bool shown_ = false;
    uint64_t serial_ = 0;   // counts the stages begun
    bool running_ = false;  // the watcher has started
    bool stopping_ = false;
    std::thread watcher_;
};

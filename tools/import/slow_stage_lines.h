#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Shows an import's stage once it has taken longer than `after`, so a quick import prints
// nothing but its summary and a slow one tells where it is.
class SlowStageLines {
public:
    SlowStageLines(std::chrono::milliseconds after, std::function<void(const std::string&)> print);
    ~SlowStageLines();
    SlowStageLines(const SlowStageLines&) = delete;
    SlowStageLines& operator=(const SlowStageLines&) = delete;

    // The stage now running; the one before it is over.
    void Begin(const std::string& stage);
    // No stage runs any more.
    void Finish() { Begin(""); }

private:
    void Watch();

    const std::chrono::milliseconds after_;
    const std::function<void(const std::string&)> print_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string stage_;
    uint64_t serial_ = 0;   // counts the stages begun
    bool running_ = false;  // the watcher has started
    bool stopping_ = false;
    std::thread watcher_;
};

#include "support/guarded_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {

// Far longer than any refusal takes; only a reader that waits on the FIFO meets it.
constexpr auto kPatience = std::chrono::seconds(5);
constexpr auto kPoll = std::chrono::milliseconds(10);

}  // namespace

// The guard keeps the absolute path: the code under test may change the working folder.
GuardedFifo::GuardedFifo(const std::filesystem::path& path)
    : path_(std::filesystem::absolute(path)) {
    if (mkfifo(path.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path.string());
    }
    guard_ = std::thread(&GuardedFifo::Guard, this);
}

GuardedFifo::~GuardedFifo() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    stopping_.notify_one();
    guard_.join();
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

void GuardedFifo::Guard() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (stopping_.wait_for(lock, kPatience, [this] { return stop_; })) return;
    while (!stop_) {
        // Opening the write end without waiting succeeds only while a reader has it open.
        const int writer = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            blocked_ = true;
            close(writer);
        }
        stopping_.wait_for(lock, kPoll, [this] { return stop_; });
    }
}

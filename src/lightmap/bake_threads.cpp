#include "lightmap/bake_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

void RunOnBakeThreads(uint32_t count, uint32_t threads,
                      const std::function<void(uint32_t task)>& task) {
    std::atomic<uint32_t> next{0};
    auto work = [&] {
        for (uint32_t i = next++; i < count; i = next++) task(i);
    };
    std::vector<std::thread> helpers;
    for (uint32_t t = 1; t < std::min(threads, count); ++t) {
        // std::thread reports a refused start only by throwing; the work then stays with the
        // threads already running.
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& helper : helpers) helper.join();
}

#include "lightmap/bake_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "lightmap/bake_mode.h"

void RunOnBakeThreads(uint32_t count, const std::function<void(uint32_t task)>& task) {
    std::atomic<uint32_t> next{0};
    auto work = [&] {
        for (uint32_t i = next++; i < count; i = next++) task(i);
    };
    const uint32_t threads = std::min(BakeThreadCount(), count);
    std::vector<std::thread> helpers;
    for (uint32_t t = 1; t < threads; ++t) {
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

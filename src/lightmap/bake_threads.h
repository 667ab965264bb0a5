#pragma once

#include <cstdint>
#include <functional>

// Runs task(0) to task(count - 1) on up to `threads` threads, the calling one among them, and
// returns when all are done. Tasks are handed out in index order to whichever thread is free,
// so they must not depend on each other. A thread that cannot be started leaves its share to
// the others.
void RunOnBakeThreads(uint32_t count, uint32_t threads,
                      const std::function<void(uint32_t task)>& task);

/*
 * Holds the switches of the bake and turns them into the number of threads to use.
 */
#include "lightmap/bake_mode.h"

#include <thread>

bool useReferenceBake = false;
uint32_t bakeThreads = std::thread::hardware_concurrency();

uint32_t BakeThreadCount() {
    // hardware_concurrency may return 0 when the core count is unknown; that counts as one thread.
    if (useReferenceBake || bakeThreads == 0) return 1;
    return bakeThreads;
}

/*
 * Settles how many threads a bake step gets.
 */
#include "lightmap/bake_settings.h"

#include <thread>

uint32_t BakeSettings::ThreadCount() const {
    if (reference) return 1;
    const uint32_t count = threads != 0 ? threads : std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when it cannot tell.
    return count != 0 ? count : 1;
}

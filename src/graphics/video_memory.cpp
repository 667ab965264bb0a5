/*
 * Runs a fixed table of memory queries against a display driver and logs one line for each, in
 * table order, followed by an empty line.
 */
#include "graphics/video_memory.h"

#include <cstdint>

#include "base/log.h"

namespace {

// The format must take two unsigned values, the total and then the available KB.
struct MemoryQuery {
    uint32_t caps;
    const char* format;
};

constexpr MemoryQuery kQueries[] = {
    {platform::kMemoryVideo | platform::kMemoryLocal,
     "Local video mem: tot = %u KB, avail = %u KB\n"},
    {platform::kMemoryVideo | platform::kMemoryNonLocal,
     "Non local video mem: tot = %u KB, avail = %u KB\n"},
    {platform::kMemoryTexture | platform::kMemoryVideo | platform::kMemoryLocal,
     "Local tx mem: tot = %u KB, avail = %u KB\n"},
    {platform::kMemoryTexture | platform::kMemoryVideo | platform::kMemoryNonLocal,
     "Non local tx mem: tot = %u KB, avail = %u KB\n"},
};

}  // namespace

void ReportVideoMemory(const platform::DisplayDriver& directDraw) {
    for (const MemoryQuery& query : kQueries) {
        // Each query starts from zero, so a failed one never shows the figures before it.
        uint64_t total = 0, available = 0;
        directDraw.AvailableMemory(query.caps, total, available);
        // Dividing before the cast keeps large sizes: 8 GB is 8589934592 bytes, which gives
        // 8388608 KB, while casting first would give 0.
        LogMessage(query.format, static_cast<uint32_t>(total / 1024),
                   static_cast<uint32_t>(available / 1024));
    }
    LogMessage("\n");
}

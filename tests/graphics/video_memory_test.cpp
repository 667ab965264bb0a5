/*
 * Runs the video memory report against the fake screens and compares its logged totals with the
 * machine's own memory size, read independently from Linux's /proc/meminfo.
 */
#include "graphics/video_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "support/fake_window_system.h"
#include "support/test_dir.h"
#include "support/text_patterns.h"

namespace {

uint32_t MemTotalKilobytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    uint32_t kilobytes = 0;
    while (meminfo >> key >> kilobytes) {
        if (key == "MemTotal:") return kilobytes;
        // Drops the rest of the line, the "kB" unit; otherwise it would be read as the next key
        // and the number after it would fail to parse.
        meminfo.ignore(64, '\n');
    }
    return 0;
}

TEST(ReportVideoMemory, LocalMemoryIsTheMachinesAndNonLocalMemoryIsNone) {
    ScopedTestDir dir;
    UseFakeScreens();
    std::shared_ptr<platform::DisplayDriver> display = platform::DisplayDriver::Create(nullptr);
    StartTestLog();
    ReportVideoMemory(*display);
    const std::string log = StopTestLog();
    const auto match = WholeMatchGroups(log,
                                        "Local video mem: tot = ([0-9]+) KB, avail = ([0-9]+) KB\n"
                                        "Non local video mem: tot = 0 KB, avail = 0 KB\n"
                                        "Local tx mem: tot = ([0-9]+) KB, avail = [0-9]+ KB\n"
                                        "Non local tx mem: tot = 0 KB, avail = 0 KB\n\n");
    ASSERT_TRUE(match) << log;
    EXPECT_EQ(std::stoul((*match)[1]), MemTotalKilobytes());
    // Just the totals are compared: available memory can change between the two readings.
    EXPECT_EQ((*match)[3], (*match)[1]);
    EXPECT_LE(std::stoul((*match)[2]), std::stoul((*match)[1]));
}

}  // namespace

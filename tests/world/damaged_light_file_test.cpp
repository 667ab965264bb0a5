// A light file that does not read whole: the editor runs on with what it could read and logs
// as ever, and its shutdown keeps the old file as NAME.lit.bak before writing the new one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/log.h"
#include "lights/light_list.h"
#include "lights_fixture.h"
#include "support/test_dir.h"
#include "world/lights_init.h"

namespace {

namespace fs = std::filesystem;

using DamagedLightFile = LightsTest;

// The log when the file ends within its first 8 bytes, the version and the count of 4 bytes each.
// No "Reading" line appears, because the count is not known yet.
const std::string kHeaderCut = "LightsInit\n\nLoading demo.lit\nFailed reading i/p file\n";

TEST_F(DamagedLightFile, IsKeptAsideWhateverMadeItUnreadable) {
    const LightFileRecord one = MakeRecord(0, 1, 2, 3, 5), two = MakeRecord(1, 4, 5, 6, 5);
    // The layout is 8 bytes of header, 84 for each light and 3 for the ambient colour, so this
    // file has 8 + 168 + 3 = 179 bytes. The cases below cut it at chosen places.
    const std::string whole = LightFileBytes(1, 2, {one, two}, "\x05\x06\x07");
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t lights;   // read and written back
        const char* why;   // in the line that keeps it aside
        std::string init;  // how the log of LightsInit starts
    };
    // A whole header is enough for the log to announce 2 lights, even if fewer follow. The cut at
    // 8 + 84 + 30 leaves one full record and 30 bytes of the next, so one light is read. With both
    // records there but the colour missing or short, both lights are kept and the file still
    // counts as damaged.
    const Case cases[] = {
        {"unknown version", LightFileBytes(7, 2, {one, two}, "\x05\x06\x07"), 0,
         "of an unknown version",
         "LightsInit\n\nLoading demo.lit\n"
         "demo.lit: incorrect lit file ver 7; current is 1; you may now panic!\n"},
        {"empty", "", 0, "that could not be read", kHeaderCut},
        {"version only", whole.substr(0, 4), 0, "that could not be read", kHeaderCut},
        {"cut inside the count", whole.substr(0, 7), 0, "that could not be read", kHeaderCut},
        {"no records", whole.substr(0, 8), 0, "that could not be read",
         "LightsInit\n\nLoading demo.lit\nReading 2 lights from <demo.lit>\n\n"},
        {"cut inside a record", whole.substr(0, 8 + 84 + 30), 1, "that could not be read",
         "LightsInit\n\nLoading demo.lit\nReading 2 lights from <demo.lit>\n\n"},
        {"no ambient colour", whole.substr(0, 8 + 2 * 84), 2, "that could not be read",
         "LightsInit\n\nLoading demo.lit\nReading 2 lights from <demo.lit>\n\n"},
        {"cut inside the ambient colour", whole.substr(0, whole.size() - 1), 2,
         "that could not be read",
         "LightsInit\n\nLoading demo.lit\nReading 2 lights from <demo.lit>\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy left by the case before would hide a missing one here.
        fs::remove("data/demo.lit.bak");
        WriteFileBytes("data/demo.lit", c.bytes);
        StartTestLog();
        // Damage is no failure to the caller: LightsInit still returns 1. That the old file has to
        // be kept is acted on later, in LightsCleanup.
        ASSERT_EQ(LightsInit(), 1);
        EXPECT_EQ(lightCount, c.lights);
        LightsCleanup();
        const std::string log = StopTestLog();
        EXPECT_EQ(log.substr(0, c.init.size()), c.init) << log;
        EXPECT_NE(log.find("LightsCleanup\n\nKept demo.lit " + std::string(c.why) +
                           " as demo.lit.bak\nWriting " + std::to_string(c.lights) +
                           " lights to <demo.lit>\n\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(ReadFileBytes("data/demo.lit.bak"), c.bytes);
        // 8 bytes of header and 3 of ambient colour make 11, so a case with no lights leaves 11
        // bytes and one with two leaves 179.
        EXPECT_EQ(ReadFileBytes("data/demo.lit").size(), 11u + 84 * c.lights);
    }
}

TEST_F(DamagedLightFile, AWholeOrMissingFileKeepsNothing) {
    const LightFileRecord one = MakeRecord(0, 1, 2, 3, 5);
    // The second file has no lights but is whole. It must not be taken for a failed read just
    // because the list stays empty.
    for (const std::string& bytes : {LightFileBytes(1, 1, {one}, "\x05\x06\x07"),
                                     LightFileBytes(1, 0, {}, "\x05\x06\x07")}) {
        WriteFileBytes("data/demo.lit", bytes);
        StartTestLog();
        ASSERT_EQ(LightsInit(), 1);
        LightsCleanup();
        EXPECT_EQ(StopTestLog().find("Kept"), std::string::npos);
        EXPECT_EQ(ReadFileBytes("data/demo.lit"), bytes);
    }
    fs::remove("data/demo.lit");
    ASSERT_EQ(LightsInit(), 1);
    LightsCleanup();
    // Nothing in this test removes a copy, so this check covers the two whole files as well as the
    // missing one.
    EXPECT_FALSE(fs::exists("data/demo.lit.bak"));
    EXPECT_EQ(ReadFileBytes("data/demo.lit").size(), 11u);
}

TEST_F(DamagedLightFile, OneThatCannotBeOpenedIsKeptAsideToo) {
    // Mode 0 does not stop the superuser, so the failed open that this test needs could not be
    // brought about.
    if (geteuid() == 0) GTEST_SKIP() << "the superuser opens any file";
    const std::string old = LightFileBytes(1, 0, {}, "\x05\x06\x07");
    WriteFileBytes("data/demo.lit", old);
    chmod("data/demo.lit", 0);
    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    LightsCleanup();
    const std::string log = StopTestLog();
    // No light file is read, as when there is none.
    const std::string init = "LightsInit\n\nOut of lightsinit\n";
    // The log of the start is the same as for a missing file, but the shutdown has to tell the two
    // apart, or it would replace lights that were never read.
    EXPECT_EQ(log.substr(0, init.size()), init) << log;
    EXPECT_NE(log.find("Kept demo.lit that could not be read as demo.lit.bak\n"),
              std::string::npos)
        << log;
    // A renamed file keeps its mode, so the copy may still be closed to reading until this call.
    chmod("data/demo.lit.bak", 0600);
    EXPECT_EQ(ReadFileBytes("data/demo.lit.bak"), old);
}

}  // namespace

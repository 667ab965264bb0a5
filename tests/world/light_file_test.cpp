/*
 * Checks the life of a light file: LightsInit reads it into the global light list, and
 * LightsCleanup writes the list back and empties it. The tests compare whole files byte for byte,
 * with 8 bytes of version and count, 84 for each light and 3 of ambient colour. They also cover
 * files that are short, miscounted or of another version, and writes that fail, where the old file
 * has to survive. LightsCleanup writes only after a LightsInit, so the two calls go in pairs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/log.h"
#include "lights/light_list.h"
#include "lights_fixture.h"
#include "support/full_disk.h"
#include "support/test_dir.h"
#include "world/light_lifetime.h"
#include "world/lights_init.h"

namespace {

// Version 1, a count of 0 and the default ambient colour of 20, 20, 20. The length is passed
// because the bytes contain zeros, at which a C string would end.
const std::string kEmptyFile("\x01\0\0\0\0\0\0\0\x14\x14\x14", 11);

using LightFile = LightsTest;

TEST_F(LightFile, EmptyListWritesElevenBytes) {
    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    EXPECT_EQ(lightCount, 0u);
    // With no file there is nothing to select, and LightsInit still succeeds.
    EXPECT_EQ(selectedLight, nullptr);
    LightsCleanup();
    EXPECT_EQ(StopTestLog(),
              "LightsInit\n\nOut of lightsinit\n"
              "LightsCleanup\n\nWriting 0 lights to <demo.lit>\n\n");
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), kEmptyFile);
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), {}), 1);
    EXPECT_EQ(LightList, nullptr);
}

TEST_F(LightFile, LightsSurviveARoundTripInOrder) {
    ASSERT_EQ(LightsInit(), 1);
    const float cameraA[3] = {1, 2, 3}, cameraB[3] = {-4, 5.5f, 6};
    ASSERT_EQ(CreateLightAtCamera(cameraA, 0), 1);
    ASSERT_EQ(CreateLightAtCamera(cameraB, 1), 1);
    // The first light gets values that differ from those of the second, so the file has to carry
    // them for each light and cannot fall back on what a new light starts with.
    Lights()[0]->falloff = FalloffLinear;
    Lights()[0]->castShadows = 0;
    ambientColor[0] = 1, ambientColor[1] = 2, ambientColor[2] = 3;
    LightsCleanup();

    const std::string bytes = ReadFileBytes("data/demo.lit");
    ASSERT_EQ(bytes.size(), 11u + 84 * 2);
    // The second light is left as it was created, so this record also states what a new light
    // starts with: range 150, quadratic falloff and the colour 234 in each channel.
    LightFileRecord expected = MakeRecord(1, -4, 5.5f, 6, 150);
    expected.falloff = FalloffQuadratic;
    expected.color[0] = expected.color[1] = expected.color[2] = 234;
    // Skips the 8 bytes of header and the first record. Finding the second light here shows that
    // lights are written in the order they were made.
    EXPECT_EQ(bytes.substr(8 + 84, 84), Bytes(&expected, sizeof expected));
    EXPECT_EQ(bytes.substr(8 + 168), "\x01\x02\x03");

    // The cleanup emptied the list, so what is checked from here on came from the file.
    ASSERT_EQ(LightsInit(), 1);
    ASSERT_EQ(lightCount, 2u);
    EXPECT_EQ(dynamicLightCount, 1u);
    const std::vector<Light*> lights = Lights();
    EXPECT_EQ(lights[0]->isDynamic, 0u);
    EXPECT_EQ(lights[0]->falloff, FalloffLinear);
    EXPECT_EQ(lights[0]->castShadows, 0u);
    EXPECT_EQ(lights[0]->position[2], 3.0f);
    EXPECT_EQ(lights[1]->isDynamic, 1u);
    EXPECT_EQ(lights[1]->position[1], 5.5f);
    // 150 * 150 = 22500.
    EXPECT_EQ(lights[1]->rangeSquared, 22500.0f);
    EXPECT_EQ(selectedLight, lights[1]);
    EXPECT_EQ(ambientColor[2], 3);
}

TEST_F(LightFile, ReadingKeepsStoredValuesIgnoresReservedBytesAndSelectsTheLast) {
    LightFileRecord first = MakeRecord(0, 1, 2, 3, 10);
    // The range is 10, so a reader that worked the square out again would give 100 instead of 50.
    first.rangeSquared = 50;  // not range squared, kept as it is
    LightFileRecord noisy = MakeRecord(1, 4, 5, 6, 20);
    memset(noisy.reserved, 0xAB, sizeof noisy.reserved);
    noisy.spare = 0xCD;
    const LightFileRecord last = MakeRecord(0, 7, 8, 9, 30);
    WriteFileBytes("data/demo.lit", LightFileBytes(1, 3, {first, noisy, last}, "\x05\x06\x07"));

    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    const std::string opening =
        "LightsInit\n\nLoading demo.lit\nReading 3 lights from <demo.lit>\n\n";
    EXPECT_EQ(StopTestLog().substr(0, opening.size()), opening);
    const std::vector<Light*> lights = Lights();
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_EQ(lightCount, 3u);
    EXPECT_EQ(dynamicLightCount, 1u);
    EXPECT_EQ(lights[0]->range, 10.0f);
    EXPECT_EQ(lights[0]->rangeSquared, 50.0f);
    EXPECT_EQ(lights[1]->position[0], 4.0f);
    EXPECT_EQ(lights[1]->color[2], 30);
    EXPECT_EQ(lights[1]->falloff, 1u);
    EXPECT_EQ(selectedLight, lights[2]);
    EXPECT_EQ(ambientColor[0], 5);

    // Written back, the reserved bytes and the spare byte are zero.
    LightsCleanup();
    // The expected record is the noisy one with just those bytes cleared, so the comparison also
    // shows that its other fields went through unchanged.
    LightFileRecord clean = noisy;
    memset(clean.reserved, 0, sizeof clean.reserved);
    clean.spare = 0;
    EXPECT_EQ(ReadFileBytes("data/demo.lit").substr(8 + 84, 84), Bytes(&clean, sizeof clean));
}

TEST_F(LightFile, ShortOrMiscountedFileAddsEveryCompleteRecord) {
    // The x positions 1, 2 and 3 tell the records apart, so the loop below can check which were
    // read and in what order.
    const std::vector<LightFileRecord> three = {
        MakeRecord(0, 1, 0, 0, 5), MakeRecord(1, 2, 0, 0, 5), MakeRecord(0, 3, 0, 0, 5)};
    const LightFileRecord& cut = three[2];
    struct Case {
        const char* what;
        std::string bytes;
        uint32_t lights;
        uint8_t ambient;
        const char* line;
    };
    // A colour that is not read whole leaves the default of 20, even if two of its bytes are
    // there. With the absurd count the reader has to stop at the end of the file; the three 9s are
    // then the start of a broken record, not the colour. With a count of 1 the colour comes from
    // the start of the second record, whose first byte is 1. That case expects no log line, and
    // its empty text is found in any log.
    const Case cases[] = {
        {"record cut short", LightFileBytes(1, 3, {three[0], three[1]}, Bytes(&cut, 40)), 2, 20,
         "demo.lit ends after 2 of 3 lights\n"},
        {"ends after whole records", LightFileBytes(1, 3, {three[0]}, ""), 1, 20,
         "demo.lit ends after 1 of 3 lights\n"},
        {"no ambient colour", LightFileBytes(1, 3, three, ""), 3, 20, "Failed reading i/p file\n"},
        {"part of the ambient colour", LightFileBytes(1, 3, three, "\x09\x09"), 3, 20,
         "Failed reading i/p file\n"},
        {"absurd count", LightFileBytes(1, 0xFFFFFFFFu, {three[0]}, "\x09\x09\x09"), 1, 20,
         "demo.lit ends after 1 of 4294967295 lights\n"},
        // The bytes after the counted records are the ambient colour.
        {"count below the records", LightFileBytes(1, 1, three, ""), 1, 1, ""},
        {"cut inside the count", std::string("\x01\0\0\0\x03\0", 6), 0, 20,
         "Failed reading i/p file\n"},
    };
    for (const Case& c : cases) {
        WriteFileBytes("data/demo.lit", c.bytes);
        StartTestLog();
        ASSERT_EQ(LightsInit(), 1) << c.what;
        const std::string log = StopTestLog();
        EXPECT_EQ(lightCount, c.lights) << c.what;
        EXPECT_EQ(Lights().size(), c.lights) << c.what;
        for (size_t i = 0; i < Lights().size(); ++i) {
            EXPECT_EQ(Lights()[i]->position[0], three[i].position[0]) << c.what;
        }
        // The case before the last leaves the ambient colour at 1 and the last expects 20, so
        // LightsInit has to restore the default before it reads.
        EXPECT_EQ(ambientColor[0], c.ambient) << c.what;
        EXPECT_NE(log.find(c.line), std::string::npos) << c.what << ": " << log;
        // What was read is written back whole.
        LightsCleanup();
        EXPECT_EQ(ReadFileBytes("data/demo.lit").size(), 11u + 84 * c.lights) << c.what;
    }
}

TEST_F(LightFile, OtherVersionLoadsNothingAndIsKeptAside) {
    // The extra text at the end stands for data this version does not know. The copy has to hold
    // it too, so the file must be kept as it is and not rebuilt from what was read.
    const std::string old =
        LightFileBytes(2, 1, {MakeRecord(0, 1, 2, 3, 4)}, "\x30\x31\x32") + "future data";
    WriteFileBytes("data/demo.lit", old);
    StartTestLog();
    ASSERT_EQ(LightsInit(), 1);
    EXPECT_EQ(lightCount, 0u);
    EXPECT_EQ(selectedLight, nullptr);
    EXPECT_EQ(ambientColor[0], 20);
    const float camera[3] = {0, 0, 0};
    // Adds a light so that the new file differs from an empty one, and to show that editing works
    // after a refused file.
    ASSERT_EQ(CreateLightAtCamera(camera, 0), 1);
    LightsCleanup();
    const std::string log = StopTestLog();
    EXPECT_NE(log.find("LightsInit\n\nLoading demo.lit\n"
                       "demo.lit: incorrect lit file ver 2; current is 1; you may now panic!\n"
                       "Out of lightsinit\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Kept demo.lit of an unknown version as demo.lit.bak\n"
                       "Writing 1 lights to <demo.lit>\n\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(ReadFileBytes("data/demo.lit.bak"), old);
    EXPECT_EQ(ReadFileBytes("data/demo.lit").size(), 11u + 84);

    // The file now read is the new one; the next shutdown leaves the kept one alone.
    ASSERT_EQ(LightsInit(), 1);
    EXPECT_EQ(lightCount, 1u);
    LightsCleanup();
    EXPECT_EQ(ReadFileBytes("data/demo.lit.bak"), old);
}

TEST_F(LightFile, FailedWriteKeepsTheOldFile) {
    // This file has 95 bytes, which is below the limit set further down, so its size plays no part
    // in the failure.
    const std::string old = LightFileBytes(1, 1, {MakeRecord(0, 1, 2, 3, 4)}, "\x30\x31\x32");
    WriteFileBytes("data/demo.lit", old);
    ASSERT_EQ(LightsInit(), 1);
    const float camera[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) ASSERT_EQ(CreateLightAtCamera(camera, 0), 1);
    StartTestLog();
    {
        // The old light and three new ones need 347 bytes: the disk is full after 100.
        ScopedFileSizeLimit fullDisk(100);
        LightsCleanup();
    }
    EXPECT_EQ(StopTestLog(),
              "LightsCleanup\n\nWriting 4 lights to <demo.lit>\n\nFailed writing o/p file\n");
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("data"), {}), 1);
    // The list is released even when the write fails, so the three new lights are gone and the old
    // file is what remains.
    EXPECT_EQ(LightList, nullptr);
    EXPECT_EQ(lightCount, 0u);
}

TEST_F(LightFile, FolderInTheWayIsNotReplaced) {
    // The inner folder keeps data/demo.lit from being empty, so a rename of a file onto it fails.
    std::filesystem::create_directories("data/demo.lit/inside");
    ASSERT_EQ(LightsInit(), 1);
    StartTestLog();
    LightsCleanup();
    // The log has no "Writing" line, because the shutdown gives up before it gets to the lights.
    EXPECT_EQ(StopTestLog(), "LightsCleanup\n\nFailed opening demo.lit\n");
    EXPECT_TRUE(std::filesystem::is_directory("data/demo.lit/inside"));
}

TEST_F(LightFile, CleanupBeforeInitLeavesTheFileAlone) {
    // Before LightsInit the list is empty because nothing was read, not because there are no
    // lights. Writing it would replace the user's file with an empty one.
    WriteFileBytes("data/demo.lit", "not touched");
    StartTestLog();
    LightsCleanup();
    EXPECT_EQ(StopTestLog(), "LightsCleanup\n\n");
    EXPECT_EQ(ReadFileBytes("data/demo.lit"), "not touched");
}

}  // namespace

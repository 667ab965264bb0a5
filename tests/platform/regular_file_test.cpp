/*
 * Tries a table of paths with OpenRegularFile: a plain file and a link to it must open for
 * ordinary reading, while pipes, a device, a folder and a missing name must give a null FILE and a
 * message saying why. Each path is opened once with a place for the message and once without, and
 * both calls must agree.
 */
#include "platform/regular_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(RegularFile, OnlyRegularFilesOpenAndNothingWaits) {
    ScopedTestDir dir;
    WriteFileBytes("plain.bin", "bytes");
    fs::create_symlink("plain.bin", "link.bin");
    fs::create_directory("folder");
    // Opening a pipe to read normally waits for a writer, and none comes here; the check at the
    // end asks whether that happened.
    GuardedFifo fifo("pipe");
    fs::create_symlink("pipe", "link-to-pipe");
    struct Case {
        const char* path;
        const char* problem;  // nullptr: opens
    };
    const Case cases[] = {
        {"plain.bin", nullptr},
        {"link.bin", nullptr},
        {"pipe", "it is not a regular file"},
        {"link-to-pipe", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {"folder", "it is a folder"},
        {"missing.bin", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string problem;
        FILE* file = platform::OpenRegularFile(c.path, &problem);
        if (!c.problem) {
            ASSERT_NE(file, nullptr) << problem;
            // Asking for 8 bytes of a 5-byte file makes fread run into the end, which sets feof;
            // the zeroes left over end the string for the comparison.
            char read[8] = {};
            // Reading waits as usual again: the whole file comes, then its end.
            EXPECT_EQ(fread(read, 1, sizeof read, file), 5u);
            EXPECT_STREQ(read, "bytes");
            EXPECT_NE(feof(file), 0);
            fclose(file);
        } else {
            EXPECT_EQ(file, nullptr);
            if (file) fclose(file);
            EXPECT_EQ(problem, c.problem);
        }
        FILE* again = platform::OpenRegularFile(c.path);
        EXPECT_EQ(again != nullptr, c.problem == nullptr) << "the same without asking why";
        if (again) fclose(again);
    }
    EXPECT_FALSE(fifo.blocked());
}

}  // namespace

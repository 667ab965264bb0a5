/*
 * Checks that a ReplacingFile changes its target only at Commit: Open, Write and Commit swap in
 * the new content, while a writer that fails or is dropped leaves the old file. Directory entries
 * are counted to show that no temporary stays behind.
 */
#include "level/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/full_disk.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

size_t Entries() {
    return std::distance(fs::directory_iterator("."), {});
}

TEST(ReplacingFile, CommitReplacesTheTargetKeepingItsMode) {
    ScopedTestDir dir;
    WriteFileBytes("target", "old");
    // A new file would usually not get this mode, so a target that merely took over the
    // temporary's mode would show up below.
    chmod("target", 0640);
    ReplacingFile file;
    ASSERT_TRUE(file.Open("target"));
    ASSERT_TRUE(file.Write("new", 3));
    EXPECT_EQ(ReadFileBytes("target"), "old");  // nothing shows before the commit
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(ReadFileBytes("target"), "new");
    struct stat info;
    ASSERT_EQ(stat("target", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), 1u);
}

TEST(ReplacingFile, UncommittedOrFailedWritesLeaveTheTargetAndNoTemporary) {
    ScopedTestDir dir;
    WriteFileBytes("target", "old");
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open("target"));
        file.Write("partial", 7);
    }  // a writer that gives up on the way
    EXPECT_EQ(ReadFileBytes("target"), "old");
    EXPECT_EQ(Entries(), 1u);

    StartTestLog();
    const std::string big(10000, 'x');
    bool committed;
    {
        // The limit is below the 10000 bytes to be written, so the write cannot finish.
        ScopedFileSizeLimit fullDisk(4096);
        ReplacingFile file;
        ASSERT_TRUE(file.Open("target"));
        EXPECT_FALSE(file.Write(big.data(), big.size()));
        EXPECT_FALSE(file.Write("x", 1));  // the failure is remembered
        committed = file.Commit();
    }
    EXPECT_FALSE(committed);
    // One line only, though two writes and the commit all failed.
    EXPECT_EQ(StopTestLog(), "Failed writing o/p file\n");
    EXPECT_EQ(ReadFileBytes("target"), "old");
    EXPECT_EQ(Entries(), 2u);  // the target and log.txt
}

TEST(ReplacingFile, LinksAreReplacedNeverWrittenThroughAndFoldersRefused) {
    ScopedTestDir dir;
    WriteFileBytes("elsewhere", "keep");
    fs::create_symlink("elsewhere", "link");
    ReplacingFile file;
    // The link itself is the target here, not the file it points to.
    ASSERT_TRUE(file.Open("link"));
    file.Write("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_FALSE(fs::is_symlink("link"));
    EXPECT_EQ(ReadFileBytes("link"), "new");
    EXPECT_EQ(ReadFileBytes("elsewhere"), "keep");

    fs::create_directory("folder");
    // The same object is opened again after its commit. A refused folder must still be there
    // afterwards, and a missing parent folder is not created.
    EXPECT_FALSE(file.Open("folder"));
    EXPECT_FALSE(file.Open("missing/target"));
    EXPECT_TRUE(fs::is_directory("folder"));
}

}  // namespace

// A replacing write that a signal or a kill interrupts: the target keeps its old bytes, and
// no temporary outlives its writer for long.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "level/file_replacement.h"
#include "level/temporary_files.h"
#include "support/child_process.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder = ".") {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Half of the new contents written, the commit not yet reached.
void StartWriting(ReplacingFile& file) {
    if (!file.Open("target")) _exit(5);
    const std::string half(5000, 'n');
    if (!file.Write(half.data(), half.size())) _exit(6);
}

TEST(InterruptedWrite, ASignalRemovesTheTemporaryAndKeepsTheOldTarget) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        ScopedTestDir dir;
        WriteFileBytes("target", "old");
        const int status = StatusAfterSignal(signal, [] {
            static ReplacingFile file;
            StartWriting(file);
            if (Names().size() != 2) _exit(7);  // the temporary is there while writing
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(Names(), std::set<std::string>{"target"});
        EXPECT_EQ(ReadFileBytes("target"), "old");
    }
}

TEST(InterruptedWrite, TheNextWriteRemovesWhatAKilledWriterLeftAndNothingElse) {
    ScopedTestDir dir;
    WriteFileBytes("target", "old");
    // SIGKILL leaves no chance to clean up.
    const int status = StatusAfterSignal(SIGKILL, [] {
        static ReplacingFile file;
        StartWriting(file);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Names().size(), 2u);
    EXPECT_EQ(ReadFileBytes("target"), "old");

    // Names that only resemble a temporary of ours, or are of another target, or are no file.
    const std::string ended = std::to_string(EndedProcessId());
    const std::set<std::string> others = {
        "target.Ab12Cd",                          // another program's pattern
        "target.lumaren-Ab12Cd",                  // no writer number
        "target.lumaren-" + ended + "-Ab12C",     // five letters
        "target.lumaren-" + ended + "-Ab12Cd.x",  // more after them
        "other.lumaren-" + ended + "-Ab12Cd",     // another target's
        "target.lumaren-" + ended + "-Link01",    // a link
    };
    for (const std::string& name : others) {
        if (name.find("Link") != std::string::npos) {
            fs::create_symlink("target", name);
        } else {
            WriteFileBytes(name, "keep");
        }
    }
    WriteFileBytes("target.lumaren-" + ended + "-Zz99Yy", "stale");
    // A writer whose number this process cannot see (another process namespace) still holds
    // its lock.
    const std::string locked = "target.lumaren-" + ended + "-Lock02";
    WriteFileBytes(locked, "in use");
    const int held = open(locked.c_str(), O_RDONLY);
    ASSERT_TRUE(HoldTemporary(held));

    ReplacingFile file;
    ASSERT_TRUE(file.Open("target"));
    ASSERT_TRUE(file.Write("new", 3));
    ASSERT_TRUE(file.Commit());
    std::set<std::string> expected = others;
    expected.insert({"target", locked});
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(ReadFileBytes("target"), "new");
    close(held);
}

TEST(InterruptedWrite, ALiveWritersTemporaryIsLeftAlone) {
    ScopedTestDir dir;
    WriteFileBytes("target", "old");
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        ReplacingFile file;
        StartWriting(file);
        char byte = 1;
        if (write(ready[1], &byte, 1) != 1 || read(release[0], &byte, 1) != 1) _exit(3);
        _exit(file.Commit() ? 0 : 4);
    }
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    {
        ReplacingFile file;
        ASSERT_TRUE(file.Open("target"));
        ASSERT_TRUE(file.Write("mine", 4));
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(ReadFileBytes("target"), "mine");
    EXPECT_EQ(Names().size(), 2u);  // the target and the other writer's temporary
    ASSERT_EQ(write(release[1], &byte, 1), 1);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadFileBytes("target"), std::string(5000, 'n'));
    EXPECT_EQ(Names(), std::set<std::string>{"target"});
    for (int descriptor : {ready[0], ready[1], release[0], release[1]}) close(descriptor);
}

TEST(InterruptedWrite, AStaleFolderGoesWithWhatItHolds) {
    ScopedTestDir dir;
    const std::string ended = std::to_string(EndedProcessId());
    fs::create_directories(".stage-" + ended + "-Ab12Cd/inner");
    WriteFileBytes(".stage-" + ended + "-Ab12Cd/inner/file", "x");
    fs::create_directory(".stage-Ab12Cd");
    RemoveStaleTemporaries(".", ".stage-");
    EXPECT_EQ(Names(), std::set<std::string>{".stage-Ab12Cd"});
}

}  // namespace

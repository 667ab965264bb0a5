// The lumaren-mkdemo command: its options and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/test_dir.h"

namespace {

struct CommandResult {
    int status;
    std::string output;
};

// Runs the command through the shell with stderr merged into stdout, so output holds the messages
// of both streams. A status of -1 means that popen failed or that the child did not exit normally.
CommandResult RunGenerator(const std::string& arguments) {
    const std::string command = std::string(LUMAREN_MKDEMO_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    CommandResult run{-1, ""};
    if (!pipe) return run;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // pclose returns a wait status, not the exit code: on Linux an exit code of 1 arrives as 256,
    // and WEXITSTATUS turns it back into 1.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLineTest, WritesTheFolderGiven) {
    ScopedTestDir dir;
    const CommandResult run = RunGenerator("out --scale 0");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists("out/data/demo.kq"));
    EXPECT_TRUE(std::filesystem::exists("out/start.bm"));
    EXPECT_NE(run.output.find("lightmaps"), std::string::npos) << run.output;
}

TEST(CommandLineTest, HelpNamesTheOptions) {
    const CommandResult run = RunGenerator("--help");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("OUTDIR"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--scale"), std::string::npos) << run.output;
}

TEST(CommandLineTest, BadArgumentsFail) {
    ScopedTestDir dir;
    // In turn: no folder, a negative scale, a scale that is not a number, and an unknown option.
    for (const char* arguments : {"", "out --scale -1", "out --scale many", "out --colour red"}) {
        const CommandResult run = RunGenerator(arguments);
        EXPECT_NE(run.status, 0) << arguments;
        EXPECT_FALSE(run.output.empty()) << arguments;
    }
    // Three of the cases name a valid folder, so this shows that arguments are checked before
    // anything is created.
    EXPECT_FALSE(std::filesystem::exists("out"));
}

TEST(CommandLineTest, UnwritableFolderFails) {
    ScopedTestDir dir;
    // The arguments are valid here; the failure comes from a regular file that already has the
    // folder's name.
    WriteFileBytes("taken", "a file, not a folder");
    const CommandResult run = RunGenerator("taken --scale 0");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("taken"), std::string::npos) << run.output;
}

}  // namespace

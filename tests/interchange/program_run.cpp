/*
 * Runs a program through the shell with its output redirected to two fixed files in the current
 * folder, so runs sharing a folder must not overlap; both files are read, then removed.
 */
#include "program_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_dir.h"

CommandRun RunProgram(const std::string& program, const std::string& arguments) {
    const std::string command = "'" + program + "' " + arguments + " >cmd-out.txt 2>cmd-err.txt";
    const int status = std::system(command.c_str());
    CommandRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFileBytes("cmd-out.txt"),
                   ReadFileBytes("cmd-err.txt")};
    std::filesystem::remove("cmd-out.txt");
    std::filesystem::remove("cmd-err.txt");
    return run;
}

#pragma once

#include <string>

// What a command run through the shell left: its exit code (-1 when it did not exit) and its
// standard output and error.
struct CommandRun {
    int exitCode;
    std::string out, err;
};

// Runs `program` (a path, quoted here) with `arguments` (as the shell reads them) in the
// current folder.
CommandRun RunProgram(const std::string& program, const std::string& arguments);

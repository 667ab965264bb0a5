/*
 * Gives a test its own working directory, binary whole-file access and a log at a relative path.
 * StartTestLog and StopTestLog use the current directory, so both must run within the life of the
 * same ScopedTestDir.
 */
#include "support/test_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/log.h"

ScopedTestDir::ScopedTestDir() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lumaren-test-XXXXXX");
    // mkdtemp writes the chosen name over the X's, so the buffer must be writable.
    char* made = mkdtemp(pattern.data());
    dir_ = made ? std::filesystem::path(made) : std::filesystem::path(pattern);
    std::filesystem::current_path(dir_);
}

ScopedTestDir::~ScopedTestDir() {
    LogCleanup();
    std::filesystem::current_path(previous_);
    // Taking an error code keeps remove_all from throwing filesystem errors inside the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void StartTestLog() { LogInit("log.txt"); }

std::string StopTestLog() {
    LogCleanup();
    return ReadFileBytes("log.txt");
}

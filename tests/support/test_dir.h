#pragma once

#include <filesystem>
#include <string>

// A fresh temporary folder that becomes the working directory for the life of the object;
// the previous working directory is restored and the folder removed afterwards.
class ScopedTestDir {
public:
    ScopedTestDir();
    ~ScopedTestDir();
    ScopedTestDir(const ScopedTestDir&) = delete;
    ScopedTestDir& operator=(const ScopedTestDir&) = delete;
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path dir_;
};

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Opens "log.txt" in the current directory as the run's log, and reads it back.
void StartTestLog();
std::string StopTestLog();

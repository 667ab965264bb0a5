#pragma once

#include <string>

namespace platform {

// Enters a folder for the life of the object and always returns to the directory from
// before, also on early returns. When the folder cannot be entered the work goes on where it
// is (entered() tells).
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const char* folder);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

}  // namespace platform

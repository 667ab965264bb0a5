#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>

#include <filesystem>

// Makes every write that would grow a file past `bytes` fail, as on a full disk, for the life
// of the object. Open the test log before: its own writes are small.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit old_{};
    struct sigaction previous_ = {};
};

// A 64 KiB memory file system mounted on `folder` (made when missing) and filled to the last
// byte, for the life of the object. mounted() is false where mounting is not permitted.
class ScopedFullDisk {
public:
    explicit ScopedFullDisk(const std::filesystem::path& folder);
    ~ScopedFullDisk();
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;
    bool mounted() const { return mounted_; }
    // Frees the filler, so files can be placed before Fill() is called again.
    void Empty();
    void Fill();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

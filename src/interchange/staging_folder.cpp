#include "interchange/staging_folder.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace interchange {

namespace fs = std::filesystem;

namespace {

bool IsEmptyFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error) && fs::is_empty(path, error) && !error;
}

}  // namespace

StagingFolder::~StagingFolder() {
    if (staging_.empty()) return;
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
}

bool StagingFolder::Create(const fs::path& destination, std::string& error) {
    destination_ = destination.filename().empty() ? destination.parent_path() : destination;
    std::error_code status;
    if (fs::exists(fs::symlink_status(destination_, status)) && !IsEmptyFolder(destination_)) {
        error = destination_.string() + " already exists and is not an empty folder";
        return false;
    }
    fs::path parent = destination_.parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, status)) {
        error = "the folder " + parent.string() + " does not exist";
        return false;
    }
    // Same parent, so the final rename never crosses file systems.
    std::string pattern = (parent / ("." + destination_.filename().string() + ".import-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error = "cannot create a folder beside " + destination_.string() + ": " + strerror(errno);
        return false;
    }
    staging_ = buffer.data();
    return true;
}

bool StagingFolder::Commit(std::string& error) {
    // mkdtemp makes the folder private; the level gets the permissions of any new folder.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(staging_.c_str(), 0777 & ~mask);
    if (rename(staging_.c_str(), destination_.c_str()) != 0) {
        error = "cannot move the level into " + destination_.string() + ": " + strerror(errno);
        return false;
    }
    staging_.clear();
    return true;
}

}  // namespace interchange

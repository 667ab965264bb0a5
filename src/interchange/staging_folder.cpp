#include "interchange/staging_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace interchange {

namespace fs = std::filesystem;

namespace {

bool IsEmptyFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error) && fs::is_empty(path, error) && !error;
}

// fsync of a file or a folder; false with errno set when it fails.
bool Flush(const fs::path& path, int flags) {
    const int fd = open(path.c_str(), flags | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool flushed = fsync(fd) == 0;
    const int saved = errno;
    close(fd);
    errno = saved;
    return flushed;
}

void StartWriteBack(const fs::path& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    close(fd);
}

}  // namespace

StagingFolder::~StagingFolder() {
    if (staging_.empty()) return;
    std::error_code ignored;
    fs::remove_all(staging_, ignored);
    RemoveMadeParents();
}

bool StagingFolder::MakeParents(const fs::path& parent, std::string& error) {
    std::vector<fs::path> missing;
    std::error_code status;
    for (fs::path folder = parent;
         !folder.empty() && !fs::exists(fs::symlink_status(folder, status));
         folder = folder.parent_path()) {
        missing.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (mkdir(folder->c_str(), 0777) == 0) {
            madeParents_.push_back(*folder);
        } else if (errno != EEXIST) {  // "a/.." exists once "a" is made
            error = "cannot create the folder " + folder->string() + ": " + strerror(errno);
            return false;
        }
    }
    if (!fs::is_directory(parent, status)) {
        error = parent.string() + " is not a folder";
        return false;
    }
    return true;
}

void StagingFolder::RemoveMadeParents() {
    parentCleanups_.clear();
    for (auto folder = madeParents_.rbegin(); folder != madeParents_.rend(); ++folder) {
        rmdir(folder->c_str());
    }
    madeParents_.clear();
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
    if (!MakeParents(parent, error)) {
        RemoveMadeParents();
        return false;
    }
    // Same parent, so the final rename never crosses file systems.
    std::string pattern =
        (parent / ("." + destination_.filename().string() + ".import-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error = "cannot create a folder beside " + destination_.string() + ": " + strerror(errno);
        RemoveMadeParents();
        return false;
    }
    staging_ = buffer.data();
    // A signal removes the staging folder first, then the parents made for it, innermost first.
    stagingCleanup_ =
        platform::SignalCleanup(staging_.string(), platform::SignalCleanup::Kind::Folder);
    for (auto folder = madeParents_.rbegin(); folder != madeParents_.rend(); ++folder) {
        parentCleanups_.emplace_back(folder->string(), platform::SignalCleanup::Kind::EmptyFolder);
    }
    return true;
}

bool StagingFolder::Commit(std::string& error) {
    // The level folder is flat: its files, then the folder's own entries.
    std::vector<fs::path> files;
    std::error_code status;
    for (fs::directory_iterator entry(staging_, status), end; !status && entry != end;
         entry.increment(status)) {
        if (entry->is_regular_file(status)) files.push_back(entry->path());
    }
    if (status) {
        error = "cannot list " + staging_.string() + ": " + status.message();
        return false;
    }
    // Every file's write-back starts before the first fsync waits, so the waits overlap.
    for (const fs::path& file : files) StartWriteBack(file);
    for (const fs::path& file : files) {
        if (!Flush(file, 0)) {
            error = "cannot flush " + file.string() + " to disk: " + strerror(errno);
            return false;
        }
    }
    // mkdtemp makes the folder private; the level gets the permissions of any new folder.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(staging_.c_str(), 0777 & ~mask);
    if (!Flush(staging_, O_DIRECTORY)) {
        error = "cannot flush " + staging_.string() + " to disk: " + strerror(errno);
        return false;
    }
    if (rename(staging_.c_str(), destination_.c_str()) != 0) {
        error = "cannot move the level into " + destination_.string() + ": " + strerror(errno);
        return false;
    }
    staging_.clear();
    stagingCleanup_.Release();
    parentCleanups_.clear();
    // The rename itself, and the entry of each parent made for it; the level is in place
    // whatever these say.
    fs::path parent = destination_.parent_path();
    if (parent.empty()) parent = ".";
    for (const fs::path& made : madeParents_) {
        Flush(made.has_parent_path() ? made.parent_path() : fs::path("."), O_DIRECTORY);
    }
    madeParents_.clear();
    Flush(parent, O_DIRECTORY);
    return true;
}

}  // namespace interchange

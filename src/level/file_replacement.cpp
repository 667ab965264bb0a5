#include "level/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "base/log.h"
#include "level/temporary_files.h"

namespace {

constexpr char kTemporaryInfix[] = ".lumaren-";

// The mode the target has, or the one a newly created file would get; the temporary starts
// private and takes it before it becomes the target.
mode_t ModeFor(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string FolderOf(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    return folder.empty() ? "." : folder.string();
}

// A rename is on the disk only once its folder is; file systems that cannot sync a folder
// (EINVAL) keep their names as they keep them.
bool SyncFolder(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return false;
    const bool synced = fsync(descriptor) == 0 || errno == EINVAL;
    return close(descriptor) == 0 && synced;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Abandon();
}

bool ReplacingFile::Open(const std::string& target) {
    Abandon();
    error_ = 0;
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error_ = EISDIR;
        return false;
    }
    RemoveStaleTemporaries(FolderOf(target),
                           std::filesystem::path(target).filename().string() + kTemporaryInfix);
    // mkostemp never opens an existing name, so a link planted under the temporary name cannot
    // redirect the write.
    std::string temporary = target + TemporaryTemplate(kTemporaryInfix);
    const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        error_ = errno;
        return false;
    }
    HoldTemporary(descriptor);
    removedOnSignal_ = platform::SignalCleanup(temporary, platform::SignalCleanup::Kind::File);
    file_ = fdopen(descriptor, "wb");
    if (!file_) {
        error_ = errno;
        close(descriptor);
        unlink(temporary.c_str());
        removedOnSignal_.Release();
        return false;
    }
    fchmod(descriptor, ModeFor(target));
    target_ = target;
    temporary_ = std::move(temporary);
    failed_ = false;
    return true;
}

bool ReplacingFile::Fail() {
    if (!failed_) error_ = errno;
    failed_ = true;
    return false;
}

bool ReplacingFile::Write(const void* bytes, size_t count) {
    if (!file_ || failed_) return false;
    if (count && fwrite(bytes, 1, count, file_) != count) return Fail();
    return true;
}

bool ReplacingFile::Commit() {
    if (!file_) return false;
    if (!failed_ && (fflush(file_) != 0 || fsync(fileno(file_)) != 0)) Fail();
    if (fclose(file_) != 0) Fail();
    file_ = nullptr;
    if (!failed_ && rename(temporary_.c_str(), target_.c_str()) != 0) Fail();
    if (!failed_) {
        temporary_.clear();  // it is the target now
        if (!SyncFolder(FolderOf(target_))) Fail();
    }
    if (failed_) {
        LogMessage("Failed writing o/p file\n");
        Abandon();
        return false;
    }
    removedOnSignal_.Release();
    return true;
}

void ReplacingFile::Abandon() {
    if (file_) {
        fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    removedOnSignal_.Release();
}

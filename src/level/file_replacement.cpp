#include "level/file_replacement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/log.h"

namespace {

// The mode the target has, or the one a newly created file would get; the temporary starts
// private and takes it before it becomes the target.
mode_t ModeFor(const std::string& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

ReplacingFile::~ReplacingFile() {
    Abandon();
}

bool ReplacingFile::Open(const std::string& target) {
    Abandon();
    struct stat info;
    if (stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return false;
    // mkstemp never opens an existing name, so a link planted under the temporary name cannot
    // redirect the write.
    std::string temporary = target + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return false;
    file_ = fdopen(descriptor, "wb");
    if (!file_) {
        close(descriptor);
        unlink(temporary.c_str());
        return false;
    }
    fchmod(descriptor, ModeFor(target));
    target_ = target;
    temporary_ = std::move(temporary);
    failed_ = false;
    return true;
}

bool ReplacingFile::Write(const void* bytes, size_t count) {
    if (!file_ || failed_) return false;
    if (count && fwrite(bytes, 1, count, file_) != count) failed_ = true;
    return !failed_;
}

bool ReplacingFile::Commit() {
    if (!file_) return false;
    bool ok = !failed_ && fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    ok = fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok || rename(temporary_.c_str(), target_.c_str()) != 0) {
        LogMessage("Failed writing o/p file\n");
        Abandon();
        return false;
    }
    temporary_.clear();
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
}

#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

FILE* Refuse(int descriptor, std::string* problem, const char* why) {
    if (problem) *problem = why;
    if (descriptor >= 0) close(descriptor);
    return nullptr;
}

}  // namespace

FILE* OpenRegularFile(const char* path, std::string* problem) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer; the type is checked on the open
    // descriptor, so nothing can be swapped in between.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return Refuse(-1, problem, strerror(errno));
    struct stat info;
    if (fstat(descriptor, &info) != 0) return Refuse(descriptor, problem, strerror(errno));
    if (S_ISDIR(info.st_mode)) return Refuse(descriptor, problem, "it is a folder");
    if (!S_ISREG(info.st_mode)) return Refuse(descriptor, problem, "it is not a regular file");
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return Refuse(descriptor, problem, strerror(errno));
    }
    FILE* file = fdopen(descriptor, "rb");
    if (!file) return Refuse(descriptor, problem, strerror(errno));
    return file;
}

}  // namespace platform

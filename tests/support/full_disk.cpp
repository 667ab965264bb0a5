/*
 * Makes writes run out of room in two ways: a lowered file size limit for the process, or a small
 * tmpfs mount filled to the end. Each destructor undoes its constructor, so overlapping limits
 * must end in reverse order.
 */
#include "support/full_disk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <vector>

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
    // Past the limit the kernel signals SIGXFSZ; ignored, the write just comes up short.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous_);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    // Only the soft limit drops; the hard one stays, so the destructor can raise it again without
    // privileges.
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    // The limit goes back before the signal action, or a write in between could kill the process.
    setrlimit(RLIMIT_FSIZE, &old_);
    sigaction(SIGXFSZ, &previous_, nullptr);
}

ScopedFullDisk::ScopedFullDisk(const std::filesystem::path& folder) : folder_(folder) {
    std::filesystem::create_directories(folder);
    mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (mounted_) Fill();
}

ScopedFullDisk::~ScopedFullDisk() {
    // A lazy unmount works even while files there are still open.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

void ScopedFullDisk::Empty() {
    unlink((folder_ / ".filler").c_str());
}

void ScopedFullDisk::Fill() {
    const int descriptor = open((folder_ / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (descriptor < 0) return;
    // Big steps first, then single bytes, until not one more byte fits.
    const std::vector<char> block(4096, 'f');
    for (size_t step = block.size(); step > 0; step /= 2) {
        while (write(descriptor, block.data(), step) == static_cast<ssize_t>(step)) {
        }
    }
    close(descriptor);
}

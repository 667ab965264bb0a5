/*
 * Names temporaries after the process that makes them and clears away those whose maker has ended.
 * A writer builds its name with TemporaryTemplate and takes the lock with HoldTemporary;
 * RemoveStaleTemporaries later picks out names by WriterOf and ProcessExists and then tests the
 * lock. Writer and sweep must use the same prefix, or leftovers are not recognised.
 */
#include "level/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <vector>

namespace {

constexpr size_t kRandomLetters = 6;  // what mkostemp and mkdtemp put in place of XXXXXX

// The writer's process id in a name of the pattern, or 0 when the name is not of it.
pid_t WriterOf(const std::string& name, const std::string& prefix) {
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    const size_t dash = name.find('-', prefix.size());
    // With the prefix "tmp." the name "tmp.123-Ab12Cd" has its dash at 7 and length 7 + 1 + 6 =
    // 14. At most ten digits are let through, so `id` cannot overflow.
    if (dash == std::string::npos || dash == prefix.size() || dash - prefix.size() > 10 ||
        name.size() != dash + 1 + kRandomLetters) {
        return 0;
    }
    long long id = 0;
    for (size_t i = prefix.size(); i < dash; ++i) {
        if (!isdigit(static_cast<unsigned char>(name[i]))) return 0;
        id = 10 * id + (name[i] - '0');
    }
    for (size_t i = dash + 1; i < name.size(); ++i) {
        if (!isalnum(static_cast<unsigned char>(name[i]))) return 0;
    }
    // Ten digits can still exceed INT_MAX, so the range is checked before the cast. Zero means no
    // match, and to kill it would mean the caller's own process group.
    return id > 0 && id <= INT_MAX ? static_cast<pid_t>(id) : 0;
}

bool ProcessExists(pid_t id) {
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not
    // be signalled by us.
    return kill(id, 0) == 0 || errno == EPERM;
}

// Whether no one holds the lock of the temporary at `path`, which is a folder or not as said.
bool Unlocked(const std::string& path, bool folder) {
    const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0);
    const int descriptor = open(path.c_str(), flags);
    // What cannot be opened counts as locked and is therefore left in place.
    if (descriptor < 0) return false;
    const bool unlocked = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    close(descriptor);
    return unlocked;
}

}  // namespace

std::string TemporaryTemplate(const std::string& prefix) {
    return prefix + std::to_string(getpid()) + "-XXXXXX";
}

bool HoldTemporary(int descriptor) {
    return flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix) {
    // Paths are gathered first and removed after closedir, so the folder does not change while it
    // is being listed.
    std::vector<std::string> stale;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(dir)) {
        const pid_t writer = WriterOf(entry->d_name, prefix);
        if (writer != 0 && writer != self && !ProcessExists(writer)) {
            stale.push_back(folder.empty() ? entry->d_name : folder + "/" + entry->d_name);
        }
    }
    closedir(dir);
    for (const std::string& path : stale) {
        struct stat info;
        // lstat looks at a link itself, so the type test below skips links instead of judging
        // their targets.
        if (lstat(path.c_str(), &info) != 0) continue;
        const bool isFolder = S_ISDIR(info.st_mode);
        if (!isFolder && !S_ISREG(info.st_mode)) continue;
        if (!Unlocked(path, isFolder)) continue;
        std::error_code ignored;
        if (isFolder) {
            std::filesystem::remove_all(path, ignored);
        } else {
            unlink(path.c_str());
        }
    }
}

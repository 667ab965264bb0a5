#include "platform/signal_cleanup.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

struct Registered {
    std::string path;
    SignalCleanup::Kind kind;
};

// The handler only writes the signal's number into a pipe: removing a folder is no work for a
// signal handler. A thread of its own reads the pipe, removes what is registered and re-raises
// the signal with its default action.
struct Registry {
    std::mutex mutex;
    std::map<uint64_t, Registered> paths;
    uint64_t nextId = 1;
    bool started = false;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: the watcher may outlive main
    return *registry;
}

int wakeRead = -1;
int wakeWrite = -1;
pid_t ownerProcess = 0;

// A forked child owns none of its parent's registrations and has no watcher thread; it starts
// afresh if it registers paths of its own.
void BeforeFork() { TheRegistry().mutex.lock(); }
void AfterForkInParent() { TheRegistry().mutex.unlock(); }
void AfterForkInChild() {
    Registry& registry = TheRegistry();
    registry.paths.clear();
    registry.started = false;
    if (wakeRead >= 0) close(wakeRead);
    if (wakeWrite >= 0) close(wakeWrite);
    wakeRead = wakeWrite = -1;
    registry.mutex.unlock();
}

void OnSignal(int signal) {
    if (getpid() != ownerProcess || wakeWrite < 0) {
        ::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(wakeWrite, &number, 1);
    errno = saved;
}

void RemoveRegistered() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    for (const auto& [id, entry] : registry.paths) {
        std::error_code ignored;
        if (entry.kind == SignalCleanup::Kind::Folder) {
            std::filesystem::remove_all(entry.path, ignored);
        } else if (entry.kind == SignalCleanup::Kind::EmptyFolder) {
            rmdir(entry.path.c_str());  // fails, and keeps it, while anything is inside
        } else {
            std::filesystem::remove(entry.path, ignored);
        }
    }
    registry.paths.clear();
}

// Tells StartWatching the watcher runs: from then on it holds no lock while it waits, so a
// fork (an import's reading process) never copies a lock the new thread took while starting,
// such as a sanitizer's allocator lock.
struct Started {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
};

void Watch(int from, Started* started) {
    {
        std::lock_guard<std::mutex> lock(started->mutex);
        started->started = true;
    }
    started->changed.notify_all();
    for (;;) {
        unsigned char number = 0;
        const ssize_t got = read(from, &number, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1) return;
        RemoveRegistered();
        ::signal(number, SIG_DFL);
        kill(getpid(), number);
    }
}

// Called with the registry's mutex held.
void StartWatching(Registry& registry) {
    if (registry.started) return;
    static const bool forkHandlers =
        pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild) == 0;
    (void)forkHandlers;
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) return;
    registry.started = true;
    wakeRead = wake[0];
    wakeWrite = wake[1];
    ownerProcess = getpid();
    static Started started;
    std::thread(Watch, wake[0], &started).detach();
    {
        std::unique_lock<std::mutex> lock(started.mutex);
        started.changed.wait(lock, [] { return started.started; });
        started.started = false;  // for a forked child that starts its own
    }
    for (int signal : kSignals) {
        struct sigaction action = {};
        struct sigaction previous = {};
        sigaction(signal, nullptr, &previous);
        // A signal the process was started to ignore (nohup) stays ignored.
        if (previous.sa_handler == SIG_IGN) continue;
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

SignalCleanup::SignalCleanup(const std::string& path, Kind kind) {
    if (path.empty()) return;
    std::error_code unknown;
    const std::filesystem::path absolute = std::filesystem::absolute(path, unknown);
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    StartWatching(registry);
    id_ = registry.nextId++;
    registry.paths.emplace(id_, Registered{unknown ? path : absolute.string(), kind});
}

SignalCleanup::~SignalCleanup() {
    Release();
}

SignalCleanup::SignalCleanup(SignalCleanup&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

SignalCleanup& SignalCleanup::operator=(SignalCleanup&& other) noexcept {
    if (this != &other) {
        Release();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void SignalCleanup::Release() {
    if (!id_) return;
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    registry.paths.erase(id_);
    id_ = 0;
}

size_t SignalCleanup::RegisteredCount() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    return registry.paths.size();
}

}  // namespace platform

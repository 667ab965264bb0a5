#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Files and folders the process removes when SIGINT, SIGTERM or SIGHUP ends it before they were
// released: temporaries that a finished write renames into place, a staging folder that becomes
// an import's level, the folders made to hold it. The first registration installs the handlers;
// each signal then removes what is registered, in the order it was registered, and ends the
// process as the signal's default action would.
//
// A forked child owns none of its parent's registrations: a signal ends it with the default action
// and removes nothing, unless the child registered paths of its own.
class SignalCleanup {
public:
    // Folder: with everything in it; EmptyFolder: only while it holds nothing.
    enum class Kind { File, Folder, EmptyFolder };

    SignalCleanup() = default;
    // Registers `path`; an empty path registers nothing. A relative path is taken from the
    // working folder of this call, so a signal removes the same path after the process has
    // entered another folder (a bake enters the level's).
    SignalCleanup(const std::string& path, Kind kind);
    ~SignalCleanup();
    SignalCleanup(SignalCleanup&& other) noexcept;
    SignalCleanup& operator=(SignalCleanup&& other) noexcept;
    SignalCleanup(const SignalCleanup&) = delete;
    SignalCleanup& operator=(const SignalCleanup&) = delete;

    // Stops watching the path (after it was renamed into place or removed by its owner).
    void Release();
    bool registered() const { return id_ != 0; }

    // How many paths are registered now, for tests.
    static size_t RegisteredCount();

private:
    uint64_t id_ = 0;
};

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/signal_cleanup.h"

// A file written under a temporary name in its target's folder, which replaces the target only
// once every byte has reached the disk. A crash, a full disk or a failed write leaves the old
// file as it was. The temporary, "<target>.lumaren-<process id>-XXXXXX"
// (level/temporary_files.h), is removed on failure and when SIGINT, SIGTERM or SIGHUP ends the
// process; one a killed writer left behind is removed by the next write of the same target.
class ReplacingFile {
public:
    ReplacingFile() = default;
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Creates the temporary beside `target`. Fails, logging nothing, when the folder takes no
    // new file or the target is a folder.
    bool Open(const std::string& target);
    // Appends bytes; a failure is remembered, so Commit fails too.
    bool Write(const void* bytes, size_t count);
    // Flushes, syncs and closes the temporary, renames it over the target and syncs the folder,
    // so the new name survives a power loss. On any failure logs "Failed writing o/p file\n",
    // removes the temporary and returns false.
    bool Commit();
    // Removes the temporary and leaves the target alone (also done when never committed).
    void Abandon();
    // The errno of the first failure since Open (0: none), for messages beyond the log.
    int error() const { return error_; }

private:
    bool Fail();

    std::string target_;
    std::string temporary_;
    FILE* file_ = nullptr;
    bool failed_ = false;
    int error_ = 0;
    platform::SignalCleanup removedOnSignal_;
};

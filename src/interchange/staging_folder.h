#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/signal_cleanup.h"

namespace interchange {

// A hidden folder beside the destination where a level is assembled; it takes the
// destination's place only when complete and on disk, so a failed or interrupted import
// (SIGINT, SIGTERM, SIGHUP) leaves nothing behind, and a power loss no complete-looking folder
// of empty files.
class StagingFolder {
public:
    StagingFolder() = default;
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Refuses a destination that exists and is not an empty folder; makes the destination's
    // missing parent folders (removed again unless the level is committed) and the hidden
    // folder.
    bool Create(const std::filesystem::path& destination, std::string& error);
    const std::filesystem::path& path() const { return staging_; }
    // Flushes every file of the folder and the folder itself to disk, then renames the folder
    // into the destination's place; an empty destination folder is replaced.
    bool Commit(std::string& error);

private:
    bool MakeParents(const std::filesystem::path& parent, std::string& error);
    void RemoveMadeParents();

    std::filesystem::path destination_;
    std::filesystem::path staging_;
    std::vector<std::filesystem::path> madeParents_;  // outermost first
    platform::SignalCleanup stagingCleanup_;
    std::vector<platform::SignalCleanup> parentCleanups_;
};

}  // namespace interchange

#pragma once

#include <filesystem>
#include <string>

namespace interchange {

// A hidden folder beside the destination where a level is assembled; it takes the
// destination's place only when complete, so a failed import leaves nothing behind.
class StagingFolder {
public:
    StagingFolder() = default;
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    // Refuses a destination that exists and is not an empty folder, or whose parent folder
    // does not exist; otherwise makes the hidden folder.
    bool Create(const std::filesystem::path& destination, std::string& error);
    const std::filesystem::path& path() const { return staging_; }
    // Renames the folder into the destination's place; an empty destination folder is replaced.
    bool Commit(std::string& error);

private:
    std::filesystem::path destination_;
    std::filesystem::path staging_;
};

}  // namespace interchange

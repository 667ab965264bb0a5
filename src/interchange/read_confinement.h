#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace interchange {

// Whether an import may read files outside its source's folder.
enum class OutsidePaths { Refused, Allowed };

// The files an import may read: the source itself and the files in its folder and below,
// symlinks resolved, so a scene passed on to someone cannot make the level it writes carry off
// their other files. Allowing outside paths lifts that rule; either way only regular files
// are read, so a FIFO or a device named by the scene cannot stop the import.
class ReadConfinement {
public:
    ReadConfinement(const std::filesystem::path& source, OutsidePaths outside);

    // What reading `path` (relative to the working folder) would meet, asked without opening
    // it: a regular file that may be read, nothing to read (missing, or a folder), or a file
    // that is there but refused because it lies outside or is no regular file. `resolved` is
    // where the path leads, symlinks resolved; `reason` names the path in one line.
    struct Check {
        enum class Verdict { Readable, Missing, Refused };
        Verdict verdict = Verdict::Missing;
        std::filesystem::path resolved;
        std::string reason;
    };
    Check Ask(const std::string& path) const;

    // Opens `path` for reading when Ask finds it readable. Returns null with Ask's reason
    // otherwise; a refused file's resolved path goes to `refused` when given.
    FILE* Open(const std::string& path, std::string& reason,
               std::filesystem::path* refused = nullptr) const;

private:
    std::filesystem::path folder_;  // the source's folder, resolved
    std::filesystem::path source_;  // the source, resolved: read even when a link leads out
    OutsidePaths outside_;
};

}  // namespace interchange

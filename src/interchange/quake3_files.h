#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "interchange/pk3_archive.h"
#include "interchange/read_confinement.h"

namespace interchange {

// Reads the file at `path` whole when `reads` lets it be read and it holds at most maxBytes;
// false with a one-line reason naming the path.
bool ReadConfinedFile(const ReadConfinement& reads, const std::filesystem::path& path,
                      uint64_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);

// The places a map's pictures and shader scripts are looked up in, as the game's search path
// has them: packages and plain folders, the first added first. Names are relative paths with
// '/' separators; one that climbs out of its folder ("..") or starts at the root finds nothing.
// A folder's files are read through `reads`: a file there that it refuses is found, and
// reading it gives the refusal.
class Quake3Files {
public:
    explicit Quake3Files(const ReadConfinement& reads) : reads_(reads) {}

    const ReadConfinement& reads() const { return reads_; }
    void AddArchive(std::unique_ptr<Pk3Archive> archive);
    void AddFolder(const std::filesystem::path& folder);

    bool Contains(const std::string& name) const;
    // The first place's copy of the named file, if it holds at most maxBytes; false with the
    // reason when none has it or its copy cannot be read.
    bool Read(const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& bytes,
              std::string& error) const;
    // The names of the shader scripts (scripts/*.shader) of every place, last place first, so
    // a script read later overrides one of a place searched after it.
    std::vector<std::string> ShaderScripts() const;

private:
    // Whether the folder holds the named file, one the confinement refuses included.
    bool InFolder(const std::filesystem::path& folder, const std::string& name) const;

    struct Place {
        std::unique_ptr<Pk3Archive> archive;  // or, when null, a folder:
        std::filesystem::path folder;
    };
    ReadConfinement reads_;
    std::vector<Place> places_;
};

}  // namespace interchange

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "interchange/read_confinement.h"

struct zip;

namespace interchange {

// A Quake 3 package (".pk3", a zip archive) read through libzip. Entries are found by name
// without regard to case, as the game finds them.
class Pk3Archive {
public:
    Pk3Archive() = default;
    ~Pk3Archive();
    Pk3Archive(const Pk3Archive&) = delete;
    Pk3Archive& operator=(const Pk3Archive&) = delete;

    // Opens the archive when `reads` lets it be read and checks its directory; false with a
    // one-line reason.
    bool Open(const std::filesystem::path& path, const ReadConfinement& reads,
              std::string& error);

    const std::filesystem::path& path() const { return path_; }
    // Every entry's name as stored.
    std::vector<std::string> Names() const;
    bool Contains(const std::string& name) const;
    // Reads the entry whole when it holds at most maxBytes; a larger entry, one whose data
    // ends early or fails its checksum is refused with the reason.
    bool Read(const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& bytes,
              std::string& error) const;

private:
    std::filesystem::path path_;
    zip* zip_ = nullptr;
    std::unordered_map<std::string, uint64_t> entryOfName_;  // lower-case name to index
};

// The name in lower case, as archive lookups compare names.
std::string LowerCaseName(std::string name);

}  // namespace interchange

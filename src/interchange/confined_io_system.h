#pragma once

#include <assimp/DefaultIOSystem.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interchange/read_confinement.h"

namespace interchange {

// The files assimp opens while it reads a scene (the source, glTF buffers, OBJ material
// libraries and the like) go through the confinement: a file outside the source's folder or
// one that is no regular file is not opened, and each refused file is kept, once, as a line
// naming its path. A file assimp asks for that is not there (an OBJ's missing material
// library, which it reads on without) is kept the same way. glTF data URIs are no files and
// never come here.
class ConfinedIOSystem : public Assimp::DefaultIOSystem {
public:
    explicit ConfinedIOSystem(const ReadConfinement& reads) : reads_(reads) {}

    bool Exists(const char* path) const override;
    Assimp::IOStream* Open(const char* path, const char* mode = "rb") override;

    const std::vector<std::string>& refusals() const { return refusals_; }
    const std::vector<std::string>& missing() const { return missing_; }
    const std::vector<std::filesystem::path>& missingPaths() const { return absent_; }

private:
    // Keeps the refusal of the file at `resolved` unless one is kept already: assimp may ask
    // for one file under several spellings.
    static void Note(const std::filesystem::path& resolved, const std::string& line,
                     std::vector<std::filesystem::path>& paths, std::vector<std::string>& lines);

    const ReadConfinement& reads_;
    mutable std::vector<std::filesystem::path> refused_, absent_;
    mutable std::vector<std::string> refusals_, missing_;
};

}  // namespace interchange

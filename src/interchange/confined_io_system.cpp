#include "interchange/confined_io_system.h"

#include <assimp/DefaultIOStream.h>

#include <algorithm>
#include <cstring>

namespace interchange {

namespace {

// assimp's stream over a file opened here; it closes the file when deleted.
class RegularFileStream : public Assimp::DefaultIOStream {
public:
    RegularFileStream(FILE* file, const std::string& name) : DefaultIOStream(file, name) {}
};

}  // namespace

bool ConfinedIOSystem::Exists(const char* path) const {
    const ReadConfinement::Check check = reads_.Ask(path);
    if (check.verdict == ReadConfinement::Check::Verdict::Refused) {
        Note(check.resolved, check.reason);
    }
    return check.verdict == ReadConfinement::Check::Verdict::Readable;
}

Assimp::IOStream* ConfinedIOSystem::Open(const char* path, const char* mode) {
    // Reading a scene writes nothing.
    if (!mode || strpbrk(mode, "wa+")) return nullptr;
    std::string reason;
    std::filesystem::path refused;
    FILE* file = reads_.Open(path, reason, &refused);
    if (!file) {
        if (!refused.empty()) Note(refused, reason);
        return nullptr;
    }
    return new RegularFileStream(file, path);
}

void ConfinedIOSystem::Note(const std::filesystem::path& resolved,
                            const std::string& refusal) const {
    if (std::find(refused_.begin(), refused_.end(), resolved) != refused_.end()) return;
    refused_.push_back(resolved);
    refusals_.push_back(refusal);
}

}  // namespace interchange

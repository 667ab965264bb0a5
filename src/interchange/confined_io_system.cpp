/*
 * Answers assimp's file requests by the verdicts of ReadConfinement. Exists and Open both ask for
 * a verdict and pass refusals to Note, which keeps one line for each resolved path. The lists are
 * mutable because Exists is const yet has to record.
 */
#include "interchange/confined_io_system.h"

#include <assimp/DefaultIOStream.h>

#include <algorithm>
#include <cstring>

namespace interchange {

namespace {

// assimp's stream over a file opened here; it closes the file when deleted.
class RegularFileStream : public Assimp::DefaultIOStream {
public:
    // Makes the base constructor, which assimp declares protected, usable with a file that is
    // already open.
    RegularFileStream(FILE* file, const std::string& name) : DefaultIOStream(file, name) {}
};

}  // namespace

bool ConfinedIOSystem::Exists(const char* path) const {
    const ReadConfinement::Check check = reads_.Ask(path);
    if (check.verdict == ReadConfinement::Check::Verdict::Refused) {
        Note(check.resolved, check.reason, refused_, refusals_);
    }
    // A missing file gives false without being noted; only an attempt to open it puts it on the
    // missing list.
    return check.verdict == ReadConfinement::Check::Verdict::Readable;
}

Assimp::IOStream* ConfinedIOSystem::Open(const char* path, const char* mode) {
    // Reading a scene writes nothing.
    if (!mode || strpbrk(mode, "wa+")) return nullptr;
    const ReadConfinement::Check check = reads_.Ask(path);
    if (check.verdict == ReadConfinement::Check::Verdict::Refused) {
        Note(check.resolved, check.reason, refused_, refusals_);
        return nullptr;
    }
    if (check.verdict == ReadConfinement::Check::Verdict::Missing) {
        Note(check.resolved, check.reason, absent_, missing_);
        return nullptr;
    }
    std::string reason;
    FILE* file = reads_.Open(path, reason);
    // Opening can still fail after a Readable verdict; assimp then gets null and neither list
    // grows.
    if (!file) return nullptr;
    return new RegularFileStream(file, path);
}

void ConfinedIOSystem::Note(const std::filesystem::path& resolved, const std::string& line,
                            std::vector<std::filesystem::path>& paths,
                            std::vector<std::string>& lines) {
    // Both vectors grow together, so a path and its line share the same index.
    if (std::find(paths.begin(), paths.end(), resolved) != paths.end()) return;
    paths.push_back(resolved);
    lines.push_back(line);
}

}  // namespace interchange

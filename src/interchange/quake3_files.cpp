/*
 * Looks up a map's files by relative name in an ordered list of packages and folders. Contains and
 * Read walk the places from first to last, and the first one that has the name decides;
 * ShaderScripts walks them backwards. A package answers for itself, while a folder's files are
 * tested and opened through the read confinement. Names are checked for leaving their folder
 * before a place is asked.
 */
#include "interchange/quake3_files.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <set>

namespace interchange {

namespace fs = std::filesystem;

namespace {

// A relative name that stays inside its folder.
bool StaysInside(const std::string& name) {
    // An absolute name has to be refused because joining it to a folder with the path operator "/"
    // would drop the folder.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Whole parts are compared, so "a..b/c" passes while "a/../b" is refused, although it would
    // end up inside again.
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

bool ReadConfinedFile(const ReadConfinement& reads, const fs::path& path, uint64_t maxBytes,
                      std::vector<uint8_t>& bytes, std::string& error) {
    FILE* file = reads.Open(path.string(), error);
    if (!file) return false;
    const std::unique_ptr<FILE, int (*)(FILE*)> closing(file, fclose);
    struct stat info;
    // Asks the open file rather than its path, so the size belongs to the very file that is read
    // below.
    if (fstat(fileno(file), &info) != 0) {
        error = "cannot read " + path.string();
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > maxBytes) {
        error = path.string() + " holds " + std::to_string(size) + " bytes, more than the " +
                std::to_string(maxBytes) + " allowed";
        return false;
    }
    bytes.assign(static_cast<size_t>(size), 0);
    // Read as one item of `size` bytes, so a short read fails as a whole. An empty file skips the
    // call, since fread returns 0 for a size of 0.
    if (size && fread(bytes.data(), size, 1, file) != 1) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

bool Quake3Files::InFolder(const fs::path& folder, const std::string& name) const {
    // A refused file counts as present, so the search stops at it and does not go on to a later
    // place's copy.
    return reads_.Ask((folder / name).string()).verdict != ReadConfinement::Check::Verdict::Missing;
}

void Quake3Files::AddArchive(std::unique_ptr<Pk3Archive> archive) {
    places_.push_back({std::move(archive), {}});
}

void Quake3Files::AddFolder(const fs::path& folder) {
    places_.push_back({nullptr, folder});
}

bool Quake3Files::Contains(const std::string& name) const {
    if (!StaysInside(name)) return false;
    for (const Place& place : places_) {
        if (place.archive ? place.archive->Contains(name) : InFolder(place.folder, name)) {
            return true;
        }
    }
    return false;
}

bool Quake3Files::Read(const std::string& name, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                       std::string& error) const {
    if (StaysInside(name)) {
        for (const Place& place : places_) {
            if (place.archive && place.archive->Contains(name)) {
                // A failed read is final: later places that hold the same name are not tried.
                return place.archive->Read(name, maxBytes, bytes, error);
            }
            if (!place.archive && InFolder(place.folder, name)) {
                return ReadConfinedFile(reads_, place.folder / name, maxBytes, bytes, error);
            }
        }
    }
    error = name + " is not among the map's files";
    return false;
}

std::vector<std::string> Quake3Files::ShaderScripts() const {
    std::vector<std::string> scripts;
    std::set<std::string> seen;
    const auto take = [&](const std::string& name) {
        const fs::path path(name);
        // The parent must be exactly "scripts", so scripts in deeper folders are left out. Names
        // that differ only in case count as one, and the spelling met first is kept.
        if (LowerCaseName(path.parent_path().string()) == "scripts" &&
            LowerCaseName(path.extension().string()) == ".shader" &&
            seen.insert(LowerCaseName(name)).second) {
            scripts.push_back(name);
        }
    };
    for (auto place = places_.rbegin(); place != places_.rend(); ++place) {
        if (place->archive) {
            for (const std::string& name : place->archive->Names()) take(name);
            continue;
        }
        std::error_code status;
        // With an error code the iterator does not throw when the folder has no "scripts"; it
        // equals the end and the loop body is skipped.
        for (const auto& entry : fs::directory_iterator(place->folder / "scripts", status)) {
            if (entry.is_regular_file(status)) {
                take("scripts/" + entry.path().filename().string());
            }
        }
    }
    return scripts;
}

}  // namespace interchange

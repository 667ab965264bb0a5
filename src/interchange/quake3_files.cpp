#include "interchange/quake3_files.h"

#include <fstream>
#include <set>

namespace interchange {

namespace fs = std::filesystem;

namespace {

// A relative name that stays inside its folder.
bool StaysInside(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    for (const fs::path& part : fs::path(name)) {
        if (part == "..") return false;
    }
    return true;
}

bool ReadPlainFile(const fs::path& path, uint64_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error) {
    std::error_code status;
    const uintmax_t size = fs::file_size(path, status);
    if (status || size > maxBytes) {
        error = path.string() + (status ? " cannot be read" : " is too large");
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    bytes.assign(size, 0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "cannot read " + path.string();
        return false;
    }
    return true;
}

bool IsPlainFile(const fs::path& path) {
    std::error_code status;
    return fs::is_regular_file(path, status);
}

}  // namespace

void Quake3Files::AddArchive(std::unique_ptr<Pk3Archive> archive) {
    places_.push_back({std::move(archive), {}});
}

void Quake3Files::AddFolder(const fs::path& folder) {
    places_.push_back({nullptr, folder});
}

bool Quake3Files::Contains(const std::string& name) const {
    if (!StaysInside(name)) return false;
    for (const Place& place : places_) {
        if (place.archive ? place.archive->Contains(name) : IsPlainFile(place.folder / name)) {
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
                return place.archive->Read(name, maxBytes, bytes, error);
            }
            if (!place.archive && IsPlainFile(place.folder / name)) {
                return ReadPlainFile(place.folder / name, maxBytes, bytes, error);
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
        for (const auto& entry : fs::directory_iterator(place->folder / "scripts", status)) {
            if (entry.is_regular_file(status)) {
                take("scripts/" + entry.path().filename().string());
            }
        }
    }
    return scripts;
}

}  // namespace interchange

#include "interchange/quake3_sources.h"

#include <algorithm>
#include <fstream>
#include <memory>

namespace interchange {

namespace fs = std::filesystem;

namespace {

bool IsPackage(const fs::path& path) {
    return LowerCaseName(path.extension().string()) == ".pk3";
}

// The maps/NAME.bsp entries of the package.
std::vector<std::string> MapsOf(const Pk3Archive& archive) {
    std::vector<std::string> maps;
    for (const std::string& name : archive.Names()) {
        const fs::path path(name);
        if (LowerCaseName(path.parent_path().string()) == "maps" &&
            LowerCaseName(path.extension().string()) == ".bsp") {
            maps.push_back(path.stem().string());
        }
    }
    return maps;
}

std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
    return list;
}

bool ChooseMap(const Pk3Archive& archive, const std::string& mapName, std::string& entry,
               std::string& error) {
    const std::vector<std::string> maps = MapsOf(archive);
    if (maps.empty()) {
        error = "the package holds no map (maps/NAME.bsp)";
        return false;
    }
    if (mapName.empty() && maps.size() > 1) {
        error = "the package holds " + std::to_string(maps.size()) +
                " maps; choose one with --map: " + Listed(maps);
        return false;
    }
    const std::string chosen = mapName.empty() ? maps.front() : mapName;
    const auto found = std::find_if(maps.begin(), maps.end(), [&](const std::string& map) {
        return LowerCaseName(map) == LowerCaseName(chosen);
    });
    if (found == maps.end()) {
        error = "the package holds no map " + chosen + "; its maps: " + Listed(maps);
        return false;
    }
    entry = "maps/" + *found + ".bsp";
    return true;
}

bool ReadMapFile(const fs::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code status;
    if (!fs::is_regular_file(path, status)) {
        error = status ? status.message() : "not a regular file";
        return false;
    }
    const uintmax_t size = fs::file_size(path, status);
    if (status || size > kMaxQuake3MapBytes) {
        error = status ? status.message() : "the map is larger than any the game loads";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    bytes.assign(size, 0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "the file cannot be read";
        return false;
    }
    return true;
}

// The other packages of the folder, the last by name first (it overrides the ones before).
void AddPackagesBeside(const fs::path& folder, const fs::path& except, Quake3Files& files,
                       std::vector<std::string>& warnings) {
    std::vector<fs::path> packages;
    std::error_code status;
    for (const auto& entry : fs::directory_iterator(folder, status)) {
        if (IsPackage(entry.path()) && entry.is_regular_file(status) &&
            !fs::equivalent(entry.path(), except, status)) {
            packages.push_back(entry.path());
        }
    }
    std::sort(packages.rbegin(), packages.rend());
    for (const fs::path& path : packages) {
        auto archive = std::make_unique<Pk3Archive>();
        std::string reason;
        if (archive->Open(path, reason)) {
            files.AddArchive(std::move(archive));
        } else {
            warnings.push_back("left out the package " + path.string() + ": " + reason);
        }
    }
}

}  // namespace

bool OpenQuake3Map(const fs::path& source, const std::string& mapName,
                   std::vector<uint8_t>& mapBytes, Quake3Files& files,
                   std::vector<std::string>& warnings, std::string& error) {
    const fs::path folder = source.parent_path().empty() ? fs::path(".") : source.parent_path();
    if (!IsPackage(source)) {
        if (!mapName.empty()) {
            error = "--map chooses a map inside a package (.pk3), not in a .bsp";
            return false;
        }
        if (!ReadMapFile(source, mapBytes, error)) return false;
        const bool inMaps = LowerCaseName(folder.filename().string()) == "maps";
        const fs::path above = folder.parent_path().empty() ? "." : folder.parent_path();
        const fs::path root = inMaps ? above : folder;
        files.AddFolder(root);
        AddPackagesBeside(root, source, files, warnings);
        return true;
    }
    auto archive = std::make_unique<Pk3Archive>();
    std::string entry;
    if (!archive->Open(source, error) || !ChooseMap(*archive, mapName, entry, error) ||
        !archive->Read(entry, kMaxQuake3MapBytes, mapBytes, error)) {
        return false;
    }
    files.AddArchive(std::move(archive));
    AddPackagesBeside(folder, source, files, warnings);
    return true;
}

}  // namespace interchange

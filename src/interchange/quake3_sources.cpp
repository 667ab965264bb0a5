/*
 * Turns the source path into the map's bytes and an ordered list of places to look files up in. A
 * package is opened, one of its maps is chosen and read, and the package then goes into the list;
 * a plain map file is read directly and its folder goes in instead. Either way the packages beside
 * it follow. The map is read before anything is added, so a failure leaves the list as it was.
 * Trouble with the map is an error, while trouble with a neighbouring package is only a warning.
 */
#include "interchange/quake3_sources.h"

#include <algorithm>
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
        // The parent must be exactly "maps", so an entry such as maps/old/a.bsp is not offered.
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
    // A package with one map needs no name; with several, guessing could import the wrong one, so
    // the names are listed instead.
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

// The other packages of the folder, the last by name first (it overrides the ones before).
void AddPackagesBeside(const fs::path& folder, const fs::path& except, Quake3Files& files,
                       std::vector<std::string>& warnings) {
    std::vector<fs::path> packages;
    std::error_code status;
    // A folder that cannot be listed gives an empty range here, so no packages are added and the
    // import goes on.
    for (const auto& entry : fs::directory_iterator(folder, status)) {
        // Anything but a folder is tried, so a package that is no regular file is named.
        if (IsPackage(entry.path()) && !entry.is_directory(status) &&
            !fs::equivalent(entry.path(), except, status)) {
            packages.push_back(entry.path());
        }
    }
    // Sorting through reverse iterators gives descending order: pak0, pak1, pak2 are added as
    // pak2, pak1, pak0.
    std::sort(packages.rbegin(), packages.rend());
    for (const fs::path& path : packages) {
        auto archive = std::make_unique<Pk3Archive>();
        std::string reason;
        if (archive->Open(path, files.reads(), reason)) {
            files.AddArchive(std::move(archive));
        } else {
            warnings.push_back("left out the package " + path.string() + ": " + reason);
        }
    }
}

// The folder a ".bsp" map's pictures and scripts lie in: its own, or the game folder above
// when the map lies in "maps" and reading there is allowed.
fs::path GameFolder(const fs::path& folder, OutsidePaths outside,
                    std::vector<std::string>& warnings) {
    // The folder may be given as ".", which has no name to compare. From /q/maps it becomes
    // /q/maps/. and, made plain, /q/maps/ with an empty file name; its parent path is then
    // /q/maps, whose name is "maps".
    fs::path absolute = fs::absolute(folder).lexically_normal();
    if (!absolute.has_filename()) absolute = absolute.parent_path();  // it ended in "."
    if (LowerCaseName(absolute.filename().string()) != "maps") return folder;
    const fs::path above = absolute.parent_path();
    if (outside == OutsidePaths::Allowed) return above;
    warnings.push_back("left out the pictures, shader scripts and packages of the game folder " +
                       above.string() + " above the map's: it lies outside the source's " +
                       "folder (--allow-outside-paths reads it)");
    return folder;
}

}  // namespace

bool OpenQuake3Map(const fs::path& source, const std::string& mapName, OutsidePaths outside,
                   std::vector<uint8_t>& mapBytes, Quake3Files& files,
                   std::vector<std::string>& warnings, std::string& error) {
    // A bare file name has an empty parent path, which cannot be listed as a folder.
    const fs::path folder = source.parent_path().empty() ? fs::path(".") : source.parent_path();
    if (!IsPackage(source)) {
        if (!mapName.empty()) {
            error = "--map chooses a map inside a package (.pk3), not in a .bsp";
            return false;
        }
        if (!ReadConfinedFile(files.reads(), source, kMaxQuake3MapBytes, mapBytes, error)) {
            return false;
        }
        const fs::path root = GameFolder(folder, outside, warnings);
        files.AddFolder(root);
        AddPackagesBeside(root, source, files, warnings);
        return true;
    }
    auto archive = std::make_unique<Pk3Archive>();
    std::string entry;
    // The order matters: choosing needs the opened archive, and reading needs the entry that
    // choosing fills in. Each step runs only if the one before succeeded.
    if (!archive->Open(source, files.reads(), error) ||
        !ChooseMap(*archive, mapName, entry, error) ||
        !archive->Read(entry, kMaxQuake3MapBytes, mapBytes, error)) {
        return false;
    }
    // Ownership passes to the list here, so the map must already have been read from the archive.
    files.AddArchive(std::move(archive));
    AddPackagesBeside(folder, source, files, warnings);
    return true;
}

}  // namespace interchange

/*
 * Tests the requested outputs by looking at the file system only, so a bad path is found before a
 * long bake. CheckOutputPaths skips outputs that were not asked for and stops at the first
 * problem. Files need their folder to exist already, while the surface folder may still have to be
 * made.
 */
#include "output_paths.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool TakesNewFiles(const fs::path& folder, std::string& reason) {
    // Creating an entry in a folder needs both write and search permission on it. errno is read at
    // once, before another call can change it.
    if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
    reason = strerror(errno);
    return false;
}

bool CheckOutputFile(const std::string& file, std::string& problem) {
    const fs::path path(file);
    // A bare name such as "out.png" has no parent path and goes into the working folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::error_code error;
    const fs::file_status folderStatus = fs::status(folder, error);
    if (!fs::exists(folderStatus)) {
        problem = "the output folder " + folder.string() + " does not exist";
        return false;
    }
    if (!fs::is_directory(folderStatus)) {
        problem = folder.string() + " is not a folder";
        return false;
    }
    if (fs::is_directory(path, error)) {
        problem = file + " is a folder";
        return false;
    }
    std::string reason;
    if (!TakesNewFiles(folder, reason)) {
        problem = "cannot write " + file + ": " + reason;
        return false;
    }
    return true;
}

// The folder is made when missing, so the nearest folder above it that exists must take it.
bool CheckOutputFolder(const std::string& folder, std::string& problem) {
    std::error_code error;
    fs::path existing(folder);
    // Climbs to the nearest path that exists: for "out/a/b" with only "out" present it stops at
    // "out". A relative path with no existing part ends empty and stands for the working folder.
    while (!existing.empty() && !fs::exists(fs::status(existing, error))) {
        existing = existing.parent_path();
    }
    if (existing.empty()) existing = ".";
    if (!fs::is_directory(existing, error)) {
        problem = "cannot write " + folder;
        if (existing != fs::path(folder)) problem += ": " + existing.string() + " is not a folder";
        return false;
    }
    std::string reason;
    if (!TakesNewFiles(existing, reason)) {
        problem = "cannot write " + folder + ": " + reason;
        return false;
    }
    return true;
}

}  // namespace

bool CheckOutputPaths(const BakeOptions& options, std::string& problem) {
    if (!options.previewFile.empty() && !CheckOutputFile(options.previewFile, problem)) {
        return false;
    }
    if (!options.sceneFile.empty()) {
        const fs::path extension = fs::path(options.sceneFile).extension();
        // The comparison is case-sensitive, so "scene.GLB" is refused.
        if (extension != ".glb" && extension != ".gltf") {
            problem = "the output must end in .glb or .gltf: " + options.sceneFile;
            return false;
        }
        if (!CheckOutputFile(options.sceneFile, problem)) return false;
    }
    return options.exportFolder.empty() || CheckOutputFolder(options.exportFolder, problem);
}

#include "lightmap/lightmap_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/failure_echo.h"
#include "base/level_paths.h"
#include "base/log.h"
#include "level/bmp.h"
#include "level/file_replacement.h"
#include "level/image_writer.h"
#include "lightmap/lightmap_name_clash.h"
#include "platform/native_path.h"
#include "platform/working_dir.h"

uint32_t lightmapFilesWritten = 0;
uint32_t lightmapFilesFailed = 0;

namespace {

namespace fs = std::filesystem;

// A name from the level with '/' separators that stays below the current folder as written:
// not absolute, no "..".
bool StaysBelow(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

// The file the level's name stands for, with symbolic links followed, provided it lies inside
// the current folder (the data folder).
bool ResolveInside(const char* name, fs::path& target) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (!StaysBelow(path)) return false;
    std::error_code error;
    const fs::path base = fs::canonical(".", error);
    if (error) return false;
    target = fs::weakly_canonical(base / platform::NativePath(path.c_str()), error);
    if (error) return false;
    const std::string inside = base.string() + "/";
    return target.string().compare(0, inside.size(), inside) == 0;
}

bool WritePixelRows(ReplacingFile& file, const uint8_t* buffer, uint32_t size, uint32_t rowBytes) {
    static constexpr uint8_t kPadding[3] = {0, 0, 0};
    const size_t pixelBytes = 3 * static_cast<size_t>(size);
    // Bottom-up: buffer row 0 (nearest v = 0) ends up as the top row of the picture.
    for (uint32_t row = size; row-- > 0;) {
        if (!file.Write(buffer + row * pixelBytes, pixelBytes) ||
            !file.Write(kPadding, rowBytes - pixelBytes)) {
            return false;
        }
    }
    return true;
}

const char* Reason(const ReplacingFile& file) {
    return file.error() ? strerror(file.error()) : "the write failed";
}

int Write(const uint8_t* buffer, uint32_t size, const char* name) {
    platform::ScopedWorkingDir inDataFolder(dataFolder);
    fs::path target;
    if (!inDataFolder.entered() || !ResolveInside(name, target)) {
        LogMessage("Refusing to write <%s> outside the data folder\n", name);
        EchoFailure("cannot write lightmap %s in %s: it lies outside that folder", name,
                    dataFolder);
        return 0;
    }
    // A lightmap must never take the place of a picture the level draws or loads with one.
    const std::string clash = LightmapNameClash(target);
    if (!clash.empty()) {
        LogMessage("Refusing to write <%s>: it is also %s\n", name, clash.c_str());
        EchoFailure("cannot write lightmap %s in %s: it is also %s", name, dataFolder,
                    clash.c_str());
        return 0;
    }
    // The new picture replaces the old one only when complete: a full disk or a crash must
    // never leave the level with a broken texture.
    ReplacingFile file;
    if (!file.Open(target.string())) {
        LogMessage("Failed opening %s\n", name);
        EchoFailure("cannot write lightmap %s in %s: %s", name, dataFolder, Reason(file));
        return 0;
    }
    LogMessage("Creating bmp <%s>\n", name);
    uint32_t rowBytes = 0;
    RowStride(size, size, rowBytes);
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, size, size);
    if (file.Write(header, sizeof header)) WritePixelRows(file, buffer, size, rowBytes);
    if (file.Commit()) return 1;
    EchoFailure("cannot write lightmap %s in %s: %s", name, dataFolder, Reason(file));
    return 0;
}

}  // namespace

int WriteLightmapBmp(const uint8_t* buffer, uint32_t size, const char* name) {
    const int result = Write(buffer, size, name);
    ++(result ? lightmapFilesWritten : lightmapFilesFailed);
    return result;
}

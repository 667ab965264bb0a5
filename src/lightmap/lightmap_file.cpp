#include "lightmap/lightmap_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "level/bmp.h"
#include "level/image_writer.h"
#include "platform/native_path.h"
#include "platform/working_dir.h"
#include "shell/level_paths.h"
#include "shell/log.h"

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

// The mode a newly created file would get, or the existing file's own.
mode_t ModeFor(const fs::path& target) {
    struct stat info;
    if (stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool WritePixelRows(FILE* file, const uint8_t* buffer, uint32_t size, uint32_t rowBytes) {
    static constexpr uint8_t kPadding[3] = {0, 0, 0};
    const size_t pixelBytes = 3 * static_cast<size_t>(size);
    // Bottom-up: buffer row 0 (nearest v = 0) ends up as the top row of the picture.
    for (uint32_t row = size; row-- > 0;) {
        if (fwrite(buffer + row * pixelBytes, 1, pixelBytes, file) != pixelBytes) return false;
        const size_t padding = rowBytes - pixelBytes;
        if (padding && fwrite(kPadding, 1, padding, file) != padding) return false;
    }
    return true;
}

// Writes the whole file to `temporary` (already open as `file`, which this closes). Logs its
// failure.
bool WriteAndClose(FILE* file, const uint8_t* buffer, uint32_t size) {
    uint32_t rowBytes = 0;
    RowStride(size, size, rowBytes);
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, size, size);
    bool ok = fwrite(header, 1, sizeof header, file) == sizeof header &&
              WritePixelRows(file, buffer, size, rowBytes) && fflush(file) == 0 &&
              fsync(fileno(file)) == 0;
    ok = fclose(file) == 0 && ok;
    if (!ok) LogMessage("Failed writing o/p file\n");
    return ok;
}

int Write(const uint8_t* buffer, uint32_t size, const char* name) {
    platform::ScopedWorkingDir inDataFolder(dataFolder);
    fs::path target;
    if (!inDataFolder.entered() || !ResolveInside(name, target)) {
        LogMessage("Refusing to write <%s> outside the data folder\n", name);
        return 0;
    }
    // The new picture goes to a file beside the old one and replaces it only when complete:
    // a full disk or a crash must never leave the level with a broken texture.
    std::string temporary = target.string() + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    FILE* file = descriptor < 0 ? nullptr : fdopen(descriptor, "wb");
    if (!file) {
        if (descriptor >= 0) {
            close(descriptor);
            unlink(temporary.c_str());
        }
        LogMessage("Failed opening %s\n", name);
        return 0;
    }
    LogMessage("Creating bmp <%s>\n", name);
    fchmod(descriptor, ModeFor(target));
    if (!WriteAndClose(file, buffer, size)) {
        unlink(temporary.c_str());
        return 0;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        LogMessage("Failed writing o/p file\n");
        unlink(temporary.c_str());
        return 0;
    }
    return 1;
}

}  // namespace

int WriteLightmapBmp(const uint8_t* buffer, uint32_t size, const char* name) {
    const int result = Write(buffer, size, name);
    ++(result ? lightmapFilesWritten : lightmapFilesFailed);
    return result;
}

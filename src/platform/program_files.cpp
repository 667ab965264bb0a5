/*
 * The one-argument form finds the executable through Linux's /proc and passes it to the other,
 * which does the search; a failed file query counts as not found.
 */
#include "platform/program_files.h"

#include <filesystem>
#include <system_error>

#include "platform/native_path.h"

namespace platform {

namespace fs = std::filesystem;

std::string ProgramFileOr(const char* name) {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    // An empty path makes the other overload return the name without searching.
    return ProgramFileOr(name, error ? fs::path() : executable);
}

std::string ProgramFileOr(const char* name, const fs::path& executable) {
    std::error_code error;
    if (executable.empty() || fs::exists(NativePath(name), error)) return name;
    const fs::path folder = executable.parent_path();
    for (const fs::path& candidate :
         {folder / "images" / name, folder / ".." / "share" / "lumaren" / name}) {
        // A folder of that name is passed over. Normalizing works on the text alone:
        // /usr/bin/../share/lumaren/a.bmp becomes /usr/share/lumaren/a.bmp.
        if (fs::is_regular_file(candidate, error)) return candidate.lexically_normal().string();
    }
    return name;
}

}  // namespace platform

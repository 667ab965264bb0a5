#include "platform/native_path.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>

namespace platform {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` whose name equals `part` apart from letter case; the first in
// byte order when several do, so the choice does not depend on the directory's order.
bool FindIgnoringCase(const std::string& folder, const std::string& part, std::string& found) {
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (const dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, part.c_str()) != 0) continue;
        if (!any || found > entry->d_name) found = entry->d_name;
        any = true;
    }
    closedir(dir);
    return any;
}

}  // namespace

std::string NativePath(const char* name) {
    std::string path(name);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (Exists(path)) return path;

    // `resolved` grows part by part and always ends with the separator before the next part.
    std::string resolved;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        const std::string part = path.substr(start, end == std::string::npos ? end : end - start);
        std::string chosen = part;
        const bool plain = !part.empty() && part != "." && part != "..";
        if (plain && !Exists(resolved + part) && !FindIgnoringCase(resolved, part, chosen)) {
            return path;
        }
        resolved += chosen;
        if (end == std::string::npos) return resolved;
        resolved += '/';
        start = end + 1;
    }
}

}  // namespace platform

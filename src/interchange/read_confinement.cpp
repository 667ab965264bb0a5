/*
 * Decides whether a path may be read by resolving it first and then comparing the result with the
 * source and its folder. Ask gives the verdict and Open acts on it, opening the resolved path that
 * was judged rather than the one given. Failures to resolve do not throw; the path is then used in
 * a plainer form.
 */
#include "interchange/read_confinement.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

fs::path Absolute(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    return error ? path : absolute;
}

fs::path Resolved(const fs::path& path) {
    const fs::path absolute = Absolute(path);
    std::error_code error;
    // Resolves every link of the part that exists; the rest is only made plain.
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

bool Below(const fs::path& path, const fs::path& folder) {
    // Compares whole path parts, so /a/maps2 is not below /a/maps: its relative path is ../maps2.
    // The folder itself gives "." and counts as below.
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

ReadConfinement::ReadConfinement(const fs::path& source, OutsidePaths outside)
    : folder_(Resolved(Absolute(source).parent_path())),
      source_(Resolved(source)),
      outside_(outside) {}

ReadConfinement::Check ReadConfinement::Ask(const std::string& path) const {
    Check check;
    check.resolved = Resolved(path);
    struct stat info;
    if (stat(check.resolved.c_str(), &info) != 0) {
        check.reason = "cannot open " + path + ": " + strerror(errno);
        return check;
    }
    if (S_ISDIR(info.st_mode)) {
        check.reason = "cannot open " + path + ": it is a folder";
        return check;
    }
    // Something is there from here on, so it counts as refused until both tests pass.
    check.verdict = Check::Verdict::Refused;
    if (outside_ == OutsidePaths::Refused && check.resolved != source_ &&
        !Below(check.resolved, folder_)) {
        check.reason = "refused " + path + ": " + check.resolved.string() + " lies outside " +
                       folder_.string() + ", the source's folder (--allow-outside-paths reads it)";
    } else if (!S_ISREG(info.st_mode)) {
        check.reason = "refused " + path + ": it is not a regular file";
    } else {
        check.verdict = Check::Verdict::Readable;
    }
    return check;
}

FILE* ReadConfinement::Open(const std::string& path, std::string& reason, fs::path* refused) const {
    const Check check = Ask(path);
    if (check.verdict != Check::Verdict::Readable) {
        if (refused && check.verdict == Check::Verdict::Refused) *refused = check.resolved;
        reason = check.reason;
        return nullptr;
    }
    // The type is checked again on the open file: what was asked about may have changed.
    std::string problem;
    FILE* file = platform::OpenRegularFile(check.resolved.c_str(), &problem);
    if (!file) reason = "cannot open " + path + ": " + problem;
    return file;
}

}  // namespace interchange

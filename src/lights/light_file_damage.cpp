/*
 * Words what is wrong with a light file as the end of a sentence, or returns an empty string when
 * there is nothing to report. The contents already read are judged first; the file system is asked
 * only when version or count did not read properly, to tell a folder or special file from a
 * damaged light file.
 */
#include "lights/light_file_damage.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace {

// What keeps a file that did not read whole from being a light file at all, if anything.
std::string NotAFile(const char* fileName, bool& missing) {
    struct stat info;
    missing = false;
    if (stat(fileName, &info) != 0) {
        // ENOTDIR means a part of the path before the last is no folder, so the file cannot exist
        // either.
        missing = errno == ENOENT || errno == ENOTDIR;
        return missing ? "" : std::string("cannot be examined (") + strerror(errno) + ")";
    }
    if (S_ISDIR(info.st_mode)) return "is a folder";
    if (!S_ISREG(info.st_mode)) return "is not a file";
    return "";
}

}  // namespace

std::string LightFileDamage(const char* fileName, const LightFileContents& contents) {
    using Status = LightFileContents::Status;
    if (contents.status == Status::Read) {
        if (contents.records.size() < contents.count) {
            // Two whole records under a count of 5 give "ends after 2 of 5 lights".
            return "ends after " + std::to_string(contents.records.size()) + " of " +
                   std::to_string(contents.count) + " lights";
        }
        return contents.hasAmbient ? "" : "ends before its ambient colour";
    }
    bool missing = false;
    const std::string notAFile = NotAFile(fileName, missing);
    // An absent file is not damage. If it was opened and vanished before stat, the status from the
    // reading still gets reported below.
    if (missing && contents.status == Status::Unopened) return "";
    if (!notAFile.empty()) return notAFile;
    switch (contents.status) {
    case Status::Unopened:
        return "cannot be opened for reading";
    case Status::Truncated:
        return "ends inside its version and light count";
    case Status::OtherVersion:
        return "is of version " + std::to_string(contents.version) + ", not " +
               std::to_string(kLightFileVersion);
    case Status::Read:
        break;
    }
    return "";
}

std::string LightFileDamage(const char* fileName) {
    return LightFileDamage(fileName, ReadLightFileContents(fileName));
}

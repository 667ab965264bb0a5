/*
 * Remembers at most one refused path, with an empty path_ meaning none, and moves that file to its
 * ".bak" name before a writer takes its place.
 */
#include "level/refused_file.h"

#include <cerrno>
#include <cstdio>

#include "base/log.h"

void RefusedFile::Forget(const std::string& path) {
    if (path_ == path) path_.clear();
}

bool RefusedFile::KeepAside(const std::string& path, const std::string& shown, const char* why,
                            const char* what) {
    if (path_ != path) return true;
    const std::string kept = path + ".bak";
    // A file already gone (ENOENT) cannot be in the way. On any other failure path_ stays set, so
    // the next call tries again.
    if (rename(path.c_str(), kept.c_str()) != 0 && errno != ENOENT) {
        LogMessage("Failed keeping %s as %s.bak; %s not written\n", shown.c_str(), shown.c_str(),
                   what);
        return false;
    }
    LogMessage("Kept %s %s as %s.bak\n", shown.c_str(), why, shown.c_str());
    path_.clear();
    return true;
}

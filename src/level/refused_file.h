#pragma once

#include <string>

// A file its reader refused, kept aside as "<name>.bak" before a writer replaces it, so what
// the user had is not lost to the defaults that stood in for it.
class RefusedFile {
public:
    void Refuse(const std::string& path) { path_ = path; }
    // The file at `path` was read after all: nothing of it needs keeping.
    void Forget(const std::string& path);
    // Before `path` is replaced: renames it to "<path>.bak" when it is the refused file and logs
    // "Kept <shown> <why> as <shown>.bak". Returns false, logging "Failed keeping ...; <what> not
    // written", when the refused file is still in the way.
    bool KeepAside(const std::string& path, const std::string& shown, const char* why,
                   const char* what);

private:
    std::string path_;
};

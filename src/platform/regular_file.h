#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Opens a file for reading ("rb") only when it is a regular file, symlinks followed. The open
// never waits: a FIFO, a device, a socket or a folder is refused at once, where opening or
// reading it could block until a writer comes or never end. Returns null when the file is
// refused or cannot be opened; `problem`, when given, then says why in a few words ("it is not
// a regular file", "it is a folder" or the system's reason, as strerror gives it).
FILE* OpenRegularFile(const char* path, std::string* problem = nullptr);

}  // namespace platform

#pragma once

#include <string>

namespace platform {

// The path on this machine of a file named by a level. Level files made on Windows separate
// folders with '\' and may differ in letter case from the files on disk: the name is tried
// with '/' first, and each part that does not exist as written is matched without regard to
// case inside its folder. When nothing matches, the name with '/' is returned, so opening it
// fails and the caller reports the failure as usual.
std::string NativePath(const char* name);

}  // namespace platform

#include "platform/working_dir.h"

#include <unistd.h>

#include <climits>

namespace platform {

ScopedWorkingDir::ScopedWorkingDir(const char* folder) {
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
    entered_ = !previous_.empty() && chdir(folder) == 0;
}

ScopedWorkingDir::~ScopedWorkingDir() {
    if (entered_ && chdir(previous_.c_str()) != 0) {
        // The old directory vanished under us; there is nowhere better to go.
    }
}

}  // namespace platform

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "interchange/source_scene.h"

namespace interchange {

// Honest files read in seconds (a 5,000,000-triangle OBJ in about 8 s); a reader caught in a
// loop is stopped after this long.
constexpr double kDefaultReadTimeLimitSeconds = 120;

struct ReaderProcessOptions {
    double timeLimitSeconds = kDefaultReadTimeLimitSeconds;  // 0: no limit
    // Runs first in the reading process; tests make the reader crash, abort or wait there.
    std::function<void()> beforeRead;
};

enum class IsolatedRead {
    Read,     // `scene` holds what `read` made
    Refused,  // `read` returned false; `error` is its reason
    Stopped,  // the reading process crashed, aborted, ran out of memory or time, or sent back
              // damaged bytes; `error` says which, as "it crashed (segmentation fault)"
};

// Runs `read` in a forked child process, so a reader library that crashes, aborts or loops on
// a hostile file cannot take this process with it; the scene comes back through a pipe and is
// checked as outside input, at most `resultLimitBytes` of it. The child inherits everything
// `read` uses, and ends when this process ends. It is a fork without exec, so it starts with
// whatever locks other threads held at that moment: the allocator's are safe, and this
// program's own threads (the signal watcher, the import's stage lines) hold none while they
// wait.
IsolatedRead ReadInChildProcess(const std::function<bool(SourceScene&, std::string&)>& read,
                                const ReaderProcessOptions& options, uint64_t resultLimitBytes,
                                SourceScene& scene, std::string& error);

}  // namespace interchange

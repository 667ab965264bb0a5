#pragma once

#include <functional>
#include <string>

// Failures a command-line tool shows on its standard error as well as in the log: the log may
// sit on the very disk that just filled up, and a tool's user reads its error stream first.
// The editor sets no echo; there the log alone tells.
using FailureEcho = std::function<void(const std::string& line)>;

// Hands every EchoFailure to `echo` for the life of the object.
class ScopedFailureEcho {
public:
    explicit ScopedFailureEcho(FailureEcho echo);
    ~ScopedFailureEcho();
    ScopedFailureEcho(const ScopedFailureEcho&) = delete;
    ScopedFailureEcho& operator=(const ScopedFailureEcho&) = delete;

private:
    FailureEcho previous_;
};

// Formats one line (no newline) for the echo, when one is set.
void EchoFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));

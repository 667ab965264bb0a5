/*
 * Runs a reader in a forked child and brings its scene back through a pipe. The child's side is
 * RunReader, which reads, sends the outcome and exits without returning. The parent collects bytes
 * until the pipe closes, then reaps the child, both against one deadline, and only then parses
 * what came. Collecting must come before reaping, since a child with a large scene blocks on a
 * full pipe until someone reads it.
 */
#include "interchange/isolated_read.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "interchange/scene_stream.h"

namespace interchange {

namespace {

using Clock = std::chrono::steady_clock;

// A write may take only part of the bytes: if 60 of 100 are taken, the loop goes on with the other
// 40. An interrupted write is simply repeated.
bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// What a reader library prints would break the importer's one-line messages; with the
// sanitizers, their reports are what a developer needs to see.
void SilenceOutput() {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    dup2(null, STDOUT_FILENO);
#if !defined(__SANITIZE_ADDRESS__)
    dup2(null, STDERR_FILENO);
#endif
    close(null);
}

[[noreturn]] void RunReader(const std::function<bool(SourceScene&, std::string&)>& read,
                            const ReaderProcessOptions& options, pid_t parent, int out) {
    // Ends with the importer, even when the importer is killed.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the importer ended before the prctl call, no death signal will come; the changed parent
    // id shows it.
    if (getppid() != parent) _exit(1);
    SilenceOutput();
    SourceScene scene;
    std::string reason;
    // Stays Stopped when an exception ends the read, so the parent gets the reason caught below
    // and not a refusal.
    ReadOutcome outcome = ReadOutcome::Stopped;
    try {
        if (options.beforeRead) options.beforeRead();
        outcome = read(scene, reason) ? ReadOutcome::Scene : ReadOutcome::Refused;
    } catch (const std::bad_alloc&) {
        reason = "it ran out of memory";
    } catch (const std::length_error&) {
        reason = "it ran out of memory";
    } catch (const std::exception& failure) {
        reason = std::string("it failed (") + failure.what() + ")";
    }
    // A caught exception still counts as a delivered result and exits with 0; status 2 means the
    // bytes didn't get through.
    const bool sent = WriteReadOutcome(
        outcome, scene, reason,
        [out](const uint8_t* bytes, size_t size) { return WriteAll(out, bytes, size); });
    // No destructors, no atexit handlers, no second flush of the importer's output buffers.
    _exit(sent ? 0 : 2);
}

std::string SecondsText(double seconds) {
    char text[32];
    snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string SignalReason(int signal) {
    if (signal == SIGABRT) return "it aborted";
    if (signal == SIGKILL) return "it was killed";
    std::string name = strsignal(signal);
    if (!name.empty()) {
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    // These signals come from faults in the running code, so they read as a crash; SIGTERM, say,
    // reads as ended by a signal.
    const bool fault = signal == SIGSEGV || signal == SIGBUS || signal == SIGILL ||
                       signal == SIGFPE || signal == SIGSYS || signal == SIGTRAP;
    return (fault ? "it crashed (" : "it was ended by a signal (") + name + ")";
}

// Milliseconds to the deadline for poll: -1 without one, 0 once it has passed.
int MillisecondsLeft(const Clock::time_point* deadline) {
    if (!deadline) return -1;
    // Rounded up, so 0.3 ms left waits 1 ms instead of timing out early. The lower bound matters
    // because poll takes a negative time as no limit, and the upper one keeps the value within an
    // int.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 1 << 30));
}

enum class Collected { All, TimedOut, TooMuch, Failed };

// Everything the child writes until it closes the pipe.
Collected Collect(int fd, const Clock::time_point* deadline, uint64_t limit,
                  std::vector<uint8_t>& bytes) {
    // Fewer wake-ups for a large scene; the default size stays where this is refused.
    fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    std::vector<uint8_t> piece(1 << 20);
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, MillisecondsLeft(deadline));
        // The time left is worked out anew on each turn, so interruptions don't stretch the limit.
        if (polled < 0 && errno == EINTR) continue;
        if (polled < 0) return Collected::Failed;
        if (polled == 0) return Collected::TimedOut;
        const ssize_t got = read(fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Collected::Failed;
        // End of file: no write end is open any more, whether the child finished or died. Its wait
        // status tells which.
        if (got == 0) return Collected::All;
        // Checked before the piece is added, so the buffer never holds more than the limit;
        // exactly the limit is accepted.
        if (bytes.size() + static_cast<size_t>(got) > limit) return Collected::TooMuch;
        bytes.insert(bytes.end(), piece.begin(), piece.begin() + got);
    }
}

// The child's wait status; a child still running at the deadline is killed.
int Reap(pid_t child, const Clock::time_point* deadline, bool& timedOut) {
    int status = 0;
    auto pause = std::chrono::microseconds(100);
    for (;;) {
        // waitpid has no timeout, so it is polled, with pauses doubling from 0.1 ms up to 20 ms: a
        // quick exit is noticed soon and a slow one costs little.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return status;
        // Reaped elsewhere (SIGCHLD ignored): the bytes alone tell whether it finished.
        if (done < 0 && errno != EINTR) return 0;
        if (deadline && Clock::now() >= *deadline) break;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
    timedOut = true;
    kill(child, SIGKILL);
    // This wait may block, because SIGKILL can't be caught or ignored.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

}  // namespace

IsolatedRead ReadInChildProcess(const std::function<bool(SourceScene&, std::string&)>& read,
                                const ReaderProcessOptions& options, uint64_t resultLimitBytes,
                                SourceScene& scene, std::string& error) {
    scene = SourceScene{};
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        error = std::string("cannot start a process to read it: ") + strerror(errno);
        return IsolatedRead::Refused;
    }
    // Taken before the fork, so the child can tell whether its parent is still the importer.
    const pid_t parent = getpid();
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("cannot start a process to read it: ") + strerror(errno);
        close(channel[0]);
        close(channel[1]);
        return IsolatedRead::Refused;
    }
    if (child == 0) {
        close(channel[0]);
        RunReader(read, options, parent, channel[1]);
    }
    // Without this the parent would hold a write end itself and never see the end of file.
    close(channel[1]);

    const bool limited = options.timeLimitSeconds > 0;
    // The cap keeps the conversion in range: 1e9 s are 1e18 ns, which a 64-bit count holds. Both
    // steps share this one deadline, so reaping gets only what collecting left over.
    const Clock::time_point deadline =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    limited ? std::min(options.timeLimitSeconds, 1e9) : 0));
    const Clock::time_point* until = limited ? &deadline : nullptr;
    std::vector<uint8_t> bytes;
    const Collected collected = Collect(channel[0], until, resultLimitBytes, bytes);
    // Saved now, because close and kill may overwrite errno before the message is made.
    const int collectError = errno;
    close(channel[0]);
    // Collecting broke off early, so the child may still be running, and without a deadline Reap
    // would wait for it indefinitely.
    if (collected != Collected::All) kill(child, SIGKILL);
    bool timedOut = collected == Collected::TimedOut;
    const int status = Reap(child, until, timedOut);

    // The parent's own reasons are tested before the wait status: a child it killed would
    // otherwise be reported only as "it was killed".
    if (timedOut) {
        error = "it took longer than " + SecondsText(options.timeLimitSeconds) + " s";
        return IsolatedRead::Stopped;
    }
    if (collected == Collected::TooMuch) {
        error = "it sent back more than the " + std::to_string(resultLimitBytes >> 20) +
                " MB a scene of this file may take";
        return IsolatedRead::Stopped;
    }
    if (collected == Collected::Failed) {
        error = std::string("its result could not be read: ") + strerror(collectError);
        return IsolatedRead::Stopped;
    }
    if (WIFSIGNALED(status)) {
        error = SignalReason(WTERMSIG(status));
        return IsolatedRead::Stopped;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "it ended without a result (exit status " +
                std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
        return IsolatedRead::Stopped;
    }
    ReadOutcome outcome = ReadOutcome::Stopped;
    std::string reason;
    // Parsed only after a clean exit, so a result cut short by a crash is reported as the crash
    // and not as damaged bytes.
    if (!ParseReadOutcome(bytes, outcome, scene, reason)) {
        error = "it sent back a damaged scene (" + reason + ")";
        return IsolatedRead::Stopped;
    }
    error = reason;
    // Stopped can also come from the child itself, as when it ran out of memory but could still
    // send the reason.
    switch (outcome) {
        case ReadOutcome::Scene:
            return IsolatedRead::Read;
        case ReadOutcome::Refused:
            return IsolatedRead::Refused;
        case ReadOutcome::Stopped:
            break;
    }
    return IsolatedRead::Stopped;
}

}  // namespace interchange

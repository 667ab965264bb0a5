/*
 * Registers paths with SignalCleanup inside a child process that a signal then ends, and judges
 * the result from the parent: the wait status tells how the child died, and the disk tells which
 * paths were removed. The tests cover files, whole folders, folders removed only when empty,
 * released paths, paths inherited from a parent and relative names.
 */
#include "platform/signal_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>

#include "support/child_process.h"

namespace {

namespace fs = std::filesystem;
using platform::SignalCleanup;

// The process id keeps runs at the same time apart, and removing the folder first clears what an
// earlier run with the same id left behind.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

TEST(SignalCleanup, EachSignalRemovesWhatIsRegisteredAndEndsTheProcessByIt) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path folder = FreshFolder("signal-cleanup");
        const fs::path temporary = folder / "lightmap01.bmp.Ab12Cd";
        // The staging folder sits in a folder made for it, removed after it while empty; a
        // made folder that holds something else stays.
        const fs::path made = folder / "made";
        const fs::path staging = made / ".level.import-Xy34Zw";
        const fs::path shared = folder / "shared";
        const fs::path released = folder / "released.bmp.Qw56Er";
        const int status = StatusAfterSignal(signal, [&] {
            Touch(temporary);
            fs::create_directories(staging / "inner");
            Touch(staging / "inner" / "level.kq");
            fs::create_directories(shared);
            Touch(shared / "notes.txt");
            Touch(released);
            // Static, so that the registrations outlive the lambda, which returns without raising
            // the signal itself; a local object would be destroyed, and its path unregistered, on
            // return.
            static SignalCleanup file, stage, parent, nonEmpty, kept;
            file = SignalCleanup(temporary.string(), SignalCleanup::Kind::File);
            stage = SignalCleanup(staging.string(), SignalCleanup::Kind::Folder);
            // Registered after the staging folder inside it: this one can go only once it is
            // empty, so the staging folder has to be removed first.
            parent = SignalCleanup(made.string(), SignalCleanup::Kind::EmptyFolder);
            nonEmpty = SignalCleanup(shared.string(), SignalCleanup::Kind::EmptyFolder);
            kept = SignalCleanup(released.string(), SignalCleanup::Kind::File);
            kept.Release();
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(temporary));
        // The staging folder and its level.kq lie inside this one, so its absence shows that they
        // went too.
        EXPECT_FALSE(fs::exists(made));
        EXPECT_TRUE(fs::exists(shared / "notes.txt"));
        EXPECT_TRUE(fs::exists(released));
        fs::remove_all(folder);
    }
}

TEST(SignalCleanup, AForkedChildLeavesItsParentsPathsAlone) {
    const fs::path folder = FreshFolder("signal-cleanup-fork");
    const fs::path temporary = folder / "parent.bmp.Zx78Cv";
    Touch(temporary);
    {
        SignalCleanup parents(temporary.string(), SignalCleanup::Kind::File);
        EXPECT_EQ(SignalCleanup::RegisteredCount(), 1u);
        const int status = StatusAfterSignal(SIGTERM, [] {
            // The child starts with a copy of the parent's object, yet must count no registrations
            // of its own. Exit code 4 marks that failure, since the parent expects death by the
            // signal instead.
            if (SignalCleanup::RegisteredCount() != 0) _exit(4);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_TRUE(fs::exists(temporary));
    }
    // Leaving the block destroyed the object, which must take its registration with it.
    EXPECT_EQ(SignalCleanup::RegisteredCount(), 0u);
    fs::remove_all(folder);
}

// An import registers its staging folder by a relative name, then bakes the level inside it.
TEST(SignalCleanup, RelativePathsAreRemovedFromAnotherWorkingFolder) {
    const fs::path folder = FreshFolder("signal-cleanup-relative");
    const fs::path staging = folder / ".level.import-Rt90Yu";
    const fs::path temporary = folder / "level.kq.Ui12Op";
    const int status = StatusAfterSignal(SIGINT, [&] {
        fs::current_path(folder);
        fs::create_directory(staging.filename());
        Touch(staging.filename() / "lightmap00.bmp");
        Touch(temporary.filename());
        static SignalCleanup stage, file;
        stage = SignalCleanup(staging.filename().string(), SignalCleanup::Kind::Folder);
        file = SignalCleanup(temporary.filename().string(), SignalCleanup::Kind::File);
        // From inside the staging folder the registered names would no longer lead to the same
        // places, so removal works only if they were tied to the folder that was current at
        // registration.
        fs::current_path(staging.filename());
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(temporary));
    fs::remove_all(folder);
}

}  // namespace

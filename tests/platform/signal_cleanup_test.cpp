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
        const fs::path staging = folder / ".level.import-Xy34Zw";
        const fs::path released = folder / "released.bmp.Qw56Er";
        const int status = StatusAfterSignal(signal, [&] {
            Touch(temporary);
            fs::create_directories(staging / "inner");
            Touch(staging / "inner" / "level.kq");
            Touch(released);
            static SignalCleanup file, stage, kept;
            file = SignalCleanup(temporary.string(), SignalCleanup::Kind::File);
            stage = SignalCleanup(staging.string(), SignalCleanup::Kind::Folder);
            kept = SignalCleanup(released.string(), SignalCleanup::Kind::File);
            kept.Release();
        });
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_FALSE(fs::exists(staging));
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
            if (SignalCleanup::RegisteredCount() != 0) _exit(4);
        });
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_TRUE(fs::exists(temporary));
    }
    EXPECT_EQ(SignalCleanup::RegisteredCount(), 0u);
    fs::remove_all(folder);
}

}  // namespace

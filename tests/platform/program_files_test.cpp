// Where the program's own pictures come from: the working folder first, then the copies beside
// a built or an installed executable.

#include "platform/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(ProgramFiles, TheWorkingFolderFirstThenTheProgramsCopies) {
    ScopedTestDir dir;
    const fs::path root = dir.path();
    fs::create_directories(root / "build/images");
    fs::create_directories(root / "prefix/bin");
    fs::create_directories(root / "prefix/share/lumaren");
    fs::create_directories(root / "work");
    WriteFileBytes(root / "build/images/start.bm", "b");
    WriteFileBytes(root / "prefix/share/lumaren/start.bm", "i");
    WriteFileBytes(root / "work/start.bm", "w");
    // Bare names are looked up from here on in the folder that holds the "w" copy. The executables
    // named below are not created; their paths alone steer the lookup.
    fs::current_path(root / "work");
    struct Case {
        const char* name;
        fs::path executable;
        std::string found;
    };
    // While work/start.bm exists it wins over build/images/start.bm, and the name comes back as
    // given rather than as a full path. No loading.bm exists, so that name also comes back
    // unchanged, even with an empty executable path.
    const Case cases[] = {
        {"start.bm", root / "build/lumaren", "start.bm"},
        {"loading.bm", root / "build/lumaren", "loading.bm"},
        {"loading.bm", fs::path(), "loading.bm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::ProgramFileOr(c.name, c.executable), c.found);
    }
    // With the working copy gone, the same call falls through to the images folder beside the
    // executable.
    fs::remove(root / "work/start.bm");
    EXPECT_EQ(platform::ProgramFileOr("start.bm", root / "build/lumaren"),
              (root / "build/images/start.bm").string());
    EXPECT_EQ(platform::ProgramFileOr("start.bm", root / "prefix/bin/lumaren"),
              (root / "prefix/share/lumaren/start.bm").string());
    // Neither kind of copy lies near this path, so the bare name is the last resort again.
    EXPECT_EQ(platform::ProgramFileOr("start.bm", root / "elsewhere/lumaren"), "start.bm");
}

}  // namespace

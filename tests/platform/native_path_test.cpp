/*
 * Checks how names with backslashes and the wrong case are matched to files on disk. The fixture
 * lays out a small tree first, and each test compares the returned string exactly, separators and
 * leading dots included.
 */
#include "platform/native_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::NativePath;

class NativePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories("sky/Night");
        WriteFileBytes("sky/Night/Stars.bmp", "x");
        WriteFileBytes("top.bmp", "x");
        // These two names differ only in case, so both can exist only on a case-sensitive file
        // system; "W" sorts before "w" in byte order.
        WriteFileBytes("Twin.bmp", "x");
        WriteFileBytes("TWIN.bmp", "x");
    }
    ScopedTestDir dir;
};

TEST_F(NativePathTest, ResolvesSeparatorsAndCase) {
    const std::pair<std::string, std::string> cases[] = {
        {"sky/Night/Stars.bmp", "sky/Night/Stars.bmp"},
        {"sky\\Night\\Stars.bmp", "sky/Night/Stars.bmp"},
        {"SKY\\night\\stars.BMP", "sky/Night/Stars.bmp"},
        {".\\Sky\\\\NIGHT\\stars.bmp", "./sky//Night/Stars.bmp"},
        {"TOP.BMP", "top.bmp"},
        // Several spellings on disk: the first in byte order, whatever the folder's order.
        {"twin.bmp", "TWIN.bmp"},
        // Nothing matches: the name with '/' comes back, so opening it fails as usual.
        {"sky\\Night\\Moon.bmp", "sky/Night/Moon.bmp"},
        {"Cloud\\Stars.bmp", "Cloud/Stars.bmp"},
        {"", ""},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(NativePath(name.c_str()), expected) << name;
    }
}

TEST_F(NativePathTest, FollowsParentAndAbsoluteNames) {
    // From here two parent steps lead back to the folder that holds top.bmp; the ".." parts must
    // come back as they are.
    fs::current_path("sky/Night");
    EXPECT_EQ(NativePath("..\\..\\TOP.bmp"), "../../top.bmp");
    const std::string absolute = (dir.path() / "SKY" / "night" / "STARS.bmp").string();
    EXPECT_EQ(NativePath(absolute.c_str()), (dir.path() / "sky/Night/Stars.bmp").string());
}

}  // namespace

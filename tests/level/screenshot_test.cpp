/*
 * Saves surfaces with known pixels through SaveScreenshot and checks the BMP files byte by byte,
 * the names made from the counter and the log. An RGB 565 surface becomes a 24-bit file with its
 * bottom row first. The failure tests put an older file in place, make the save fail by a refused
 * lock or a size limit, and expect that file unchanged with nothing extra in the folder.
 */
#include "level/screenshot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "level/image_writer.h"
#include "level/picture_files.h"
#include "support/full_disk.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::PixelFormat;
using platform::Surface;
using platform::SurfaceFaults;

uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Starts at the highest byte, so the result does not depend on the machine's byte order.
    // Without the cast, a byte from 0x80 up could be negative and set the upper bits.
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Gathers the output in pieces until the command closes it, so the buffer size does not limit the
// result. A pipe that cannot be opened gives an empty string.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
    pclose(pipe);
    return output;
}

bool HasProgram(const char* name) {
    // The shell reports status 0 when it finds the program; its output is thrown away to keep the
    // test log readable.
    return system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// A 3 x 2 RGB 565 surface: top row white, red, green; bottom row blue, black, black.
platform::SurfaceRef SmallScreen() {
    auto surface = Surface::Create(3, 2, PixelFormat::Rgb565());
    SetSurfacePixel(*surface, 0, 0, 0xFFFF);
    SetSurfacePixel(*surface, 1, 0, 0xF800);
    SetSurfacePixel(*surface, 2, 0, 0x07E0);
    // The other two pixels of this row are left as Create made them, and the tests expect them to
    // be black.
    SetSurfacePixel(*surface, 0, 1, 0x001F);
    return surface;
}

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    void TearDown() override { SurfaceFaults::Reset(); }
    ScopedTestDir dir;
};

TEST_F(ScreenshotTest, FullScreenHeaderAndSize) {
    auto surface = Surface::Create(800, 600, PixelFormat::Rgb565());
    ASSERT_EQ(SaveScreenshot(*surface, 1), 1);
    const std::string file = ReadFileBytes("SCR1.bmp");
    // A row takes 800 x 3 = 2400 bytes, already a multiple of 4, so there is no padding. The file
    // size is repeated in the header at offset 2.
    ASSERT_EQ(file.size(), 2400u * 600 + 54);
    EXPECT_EQ(U32At(file, 2), 2400u * 600 + 54);
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, 800, 600);
    EXPECT_EQ(file.substr(0, 54), std::string(reinterpret_cast<char*>(header), 54));
    EXPECT_EQ(StopTestLog(), "Creating screen <" + dir.path().string() + "/SCR1.bmp>\n");
}

TEST_F(ScreenshotTest, RowsAreBottomUpPaddedAndWidenedByShifting) {
    ASSERT_EQ(SaveScreenshot(*SmallScreen(), 1), 1);
    const std::string file = ReadFileBytes("SCR1.bmp");
    ASSERT_EQ(file.size(), 54u + 2 * 12);
    // Three pixels take 9 bytes and are padded to 12. Blue 31 shifted left by 3 gives 0xF8, and
    // the low bits stay zero. The length is given because the text contains zero bytes.
    const std::string bottom("\xF8\0\0\0\0\0\0\0\0\0\0\0", 12);
    // White becomes F8 FC F8, as the 6-bit green 63 shifted left by 2 is 0xFC. Red and green
    // follow, then three padding bytes.
    const std::string top("\xF8\xFC\xF8\0\0\xF8\0\xFC\0\0\0\0", 12);
    EXPECT_EQ(file.substr(54, 12), bottom);
    EXPECT_EQ(file.substr(66, 12), top) << "the top-left pixel opens the last row";
}

TEST_F(ScreenshotTest, NamesFollowTheCounter) {
    // The name carries the low 16 bits of the counter in hexadecimal capitals without leading
    // zeros: 10 gives A, 16 gives 10 and 0x1ABCD gives ABCD.
    const std::pair<uint32_t, const char*> cases[] = {
        {1, "SCR1.bmp"},         {10, "SCRA.bmp"},         {16, "SCR10.bmp"},
        {0xFFFF, "SCRFFFF.bmp"}, {0x1ABCD, "SCRABCD.bmp"},
    };
    auto surface = Surface::Create(1, 1, PixelFormat::Rgb565());
    for (const auto& [counter, name] : cases) {
        EXPECT_EQ(ScreenshotName(counter), name);
        EXPECT_EQ(SaveScreenshot(*surface, counter), 1);
        EXPECT_TRUE(fs::is_regular_file(name)) << name;
    }
}

TEST_F(ScreenshotTest, ReplacesAnExistingFileWithoutWritingThroughLinks) {
    WriteFileBytes("SCR1.bmp", std::string(10000, 'x'));
    WriteFileBytes("keep.txt", "keep");
    // If the save opened this name and wrote to it, keep.txt would be overwritten. The link itself
    // has to be replaced by a regular file.
    fs::create_symlink("keep.txt", "SCR2.bmp");
    auto surface = Surface::Create(1, 1, PixelFormat::Rgb565());
    ASSERT_EQ(SaveScreenshot(*surface, 1), 1);
    ASSERT_EQ(SaveScreenshot(*surface, 2), 1);
    // One pixel is 3 bytes plus 1 of padding, so nothing of the 10000 older bytes remains.
    EXPECT_EQ(fs::file_size("SCR1.bmp"), 54u + 4);
    EXPECT_FALSE(fs::is_symlink("SCR2.bmp"));
    EXPECT_EQ(fs::file_size("SCR2.bmp"), 54u + 4);
    EXPECT_EQ(ReadFileBytes("keep.txt"), "keep");
}

// A failed screenshot never costs an older one of the same name, and leaves nothing behind.
TEST_F(ScreenshotTest, LockFailureKeepsTheOldFile) {
    WriteFileBytes("SCR3.bmp", "older screenshot");
    SurfaceFaults::FailLocks(1);
    EXPECT_EQ(SaveScreenshot(*SmallScreen(), 3), 0);
    EXPECT_EQ(StopTestLog(),
              "Creating screen <" + dir.path().string() + "/SCR3.bmp>\nFailed locking surface\n");
    EXPECT_EQ(ReadFileBytes("SCR3.bmp"), "older screenshot");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);  // log.txt, SCR3.bmp
}

TEST_F(ScreenshotTest, FullDiskKeepsTheOldFile) {
    WriteFileBytes("SCR5.bmp", "older screenshot");
    auto surface = Surface::Create(64, 64, PixelFormat::Rgb565());
    int result;
    {
        // The picture needs 54 + 64 x 192 = 12342 bytes, so writing stops partway. The block ends
        // the limit before the log and the files are checked.
        ScopedFileSizeLimit fullDisk(4096);
        result = SaveScreenshot(*surface, 5);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(StopTestLog(),
              "Creating screen <" + dir.path().string() + "/SCR5.bmp>\nFailed writing o/p file\n");
    EXPECT_EQ(ReadFileBytes("SCR5.bmp"), "older screenshot");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 2);
}

TEST_F(ScreenshotTest, FileThatCannotBeCreatedFailsSilently) {
    // A folder that is not empty takes the name, so no file can be put there. Even the line that
    // announces the screenshot is missing from the log.
    fs::create_directories("SCR4.bmp/inside");
    EXPECT_EQ(SaveScreenshot(*SmallScreen(), 4), 0);
    EXPECT_EQ(StopTestLog(), "");
}

TEST_F(ScreenshotTest, AnIndependentReaderOpensTheFile) {
    ASSERT_EQ(SaveScreenshot(*SmallScreen(), 1), 1);
    if (HasProgram("identify")) {
        // The expected colours are the widened ones, with 248 and 252 in place of 255.
        EXPECT_EQ(RunCommand("identify -format '%w %h %[pixel:p{0,0}] %[pixel:p{1,0}] "
                             "%[pixel:p{0,1}]' SCR1.bmp 2>&1"),
                  "3 2 srgb(248,252,248) srgb(248,0,0) srgb(0,0,248)");
    } else if (HasProgram("python3")) {
        // The standard library has no BMP reader: check the headers against the file itself.
        const char* check =
            "import struct;d=open('SCR1.bmp','rb').read();"
            "t,s,_,_,o=struct.unpack('<2sIHHI',d[:14]);"
            "h,w,ht,p,b,c=struct.unpack('<IiiHHI',d[14:34]);"
            "print(t==b'BM' and s==len(d)==o+((w*3+3)//4*4)*ht and "
            "(h,w,ht,p,b,c)==(40,3,2,1,24,0))";
        // The script is passed to the shell in double quotes, so it uses only single quotes
        // itself.
        EXPECT_EQ(RunCommand(std::string("python3 -c \"") + check + "\""), "True\n");
    } else {
        GTEST_SKIP() << "neither ImageMagick nor python3 is installed";
    }
}

}  // namespace

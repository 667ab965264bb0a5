/*
 * Checks the BMP and raw image readers on files written into a scratch directory: which headers
 * pass, what is logged, and where each pixel lands in memory. Most tests write a file, start a
 * fresh log, call a reader, then compare the result, the image and the whole log text. StopTestLog
 * returns what was logged since StartTestLog, so a loop over cases has to start the log again for
 * each case.
 */
#include "level/bmp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "level/image_writer.h"
#include "support/test_dir.h"

namespace {

std::string U32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// A BMP file of the given header values followed by `pixelBytes` bytes of pixel data.
std::string BmpBytes(uint32_t width, uint32_t height, uint16_t bitCount, size_t pixelBytes) {
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, width, height);
    // The values are written over the built header as they are, so that odd sizes and depths reach
    // the reader unchanged. The offsets count from the start of the file: width at 18, height at
    // 22, bits per pixel at 28.
    memcpy(header + 18, &width, 4);
    memcpy(header + 22, &height, 4);
    memcpy(header + 28, &bitCount, 2);
    return std::string(reinterpret_cast<char*>(header), sizeof header) +
           std::string(pixelBytes, '\x7f');
}

// Size of the pixel data with padded rows: 4 x 4 gives a stride of 12 and so 48 bytes. Meant for
// sizes that RowStride accepts.
size_t PixelBytes(uint32_t width, uint32_t height) {
    uint32_t stride = 0;
    RowStride(width, height, stride);
    return static_cast<size_t>(stride) * height;
}

class BmpTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    ScopedTestDir dir;
};

TEST_F(BmpTest, HeaderChecksAndWarnings) {
    struct Case {
        uint32_t width, height;
        uint16_t bits;
        int result;
        const char* log;
    };
    // The power of two check looks at the width alone: 64 x 96 draws only the square warning, 96 x
    // 64 draws both. Warnings come before the bit depth error, but a negative height (0xFFFFFFFE
    // is -2) is refused before any warning, though 4 x -2 is not square either.
    const Case cases[] = {
        {256, 256, 24, 1, ""},
        {128, 64, 24, 1, "WARNING! p.bmp: Not square bmp\n"},
        {96, 96, 24, 1, "WARNING! p.bmp: Dimensions not power of 2 (96 x 96)\n"},
        {64, 96, 24, 1, "WARNING! p.bmp: Not square bmp\n"},
        {96, 64, 24, 1,
         "WARNING! p.bmp: Not square bmp\nWARNING! p.bmp: Dimensions not power of 2 (96 x 64)\n"},
        {96, 96, 8, 0,
         "WARNING! p.bmp: Dimensions not power of 2 (96 x 96)\np.bmp: Not 24-bit bitmap\n"},
        {4, 0xFFFFFFFE, 24, 0, "p.bmp: Top-down bitmap (negative height) not supported\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        WriteFileBytes("p.bmp", BmpBytes(c.width, c.height, c.bits, 16));
        StartTestLog();
        uint32_t width = 0, height = 0;
        EXPECT_EQ(ReadBmpHeader("p.bmp", width, height), c.result);
        EXPECT_EQ(StopTestLog(), c.log);
        // Both sizes are filled in even when the header is refused.
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST_F(BmpTest, ReadersFailWithTheirMessages) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* headerLog;  // ReadBmpHeader's log, or null when it is not run
        const char* readLog;    // ReadBmp's log after "Reading p.bmp\n"
    };
    // Each case gets one step further than the one before. The 4 x 4 image needs 48 pixel bytes
    // and gets 47. At 0x10000 square the data would take 3 * 2^32 bytes, which wraps to 0 in 32
    // bits, so it must be caught before the size comparison. At 0x4000 square it is 0x30000000
    // bytes, which fits, and the short file is what fails.
    const Case cases[] = {
        {"short file header", "BM\1\2", "Failed reading i/p file\n", "Failed reading i/p file\n"},
        {"not BM", "XY" + std::string(60, '\0'), "p.bmp: Not a valid bitmap\n",
         "p.bmp: Not a valid bitmap\n"},
        {"short info header", BmpBytes(4, 4, 24, 0).substr(0, 30), "Failed reading i/p file\n",
         "Failed reading i/p file\n"},
        {"pixels cut short", BmpBytes(4, 4, 24, PixelBytes(4, 4) - 1), "",
         "Size calculations do not match\n"},
        {"header promises 4 GiB", BmpBytes(0x10000, 0x10000, 24, 64), "",
         "p.bmp: Image too large (65536 x 65536)\n"},
        {"huge but fits 32 bits", BmpBytes(0x4000, 0x4000, 24, 64), "",
         "Size calculations do not match\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("p.bmp", c.bytes);
        StartTestLog();
        uint32_t width = 0, height = 0;
        ReadBmpHeader("p.bmp", width, height);
        EXPECT_EQ(StopTestLog(), c.headerLog);
        StartTestLog();
        ImagePixels image;
        EXPECT_EQ(ReadBmp("p.bmp", image), 0);
        EXPECT_EQ(StopTestLog(), std::string("Reading p.bmp\n") + c.readLog);
        // A failed read must leave the image empty, with no pixels and no sizes from the header.
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(image.width, 0u);
        EXPECT_EQ(image.stride, 0u);
    }
}

TEST_F(BmpTest, MissingFiles) {
    uint32_t width = 0, height = 0;
    ImagePixels image;
    EXPECT_EQ(ReadBmpHeader("gone.bmp", width, height), 0);
    EXPECT_EQ(ReadBmp("gone.bmp", image), 0);
    EXPECT_EQ(ReadRawImage("gone.bm", image), 0);
    EXPECT_EQ(FileExists("gone.bmp"), 0);
    // ReadBmp and ReadRawImage name the file before they open it, ReadBmpHeader logs only the
    // failure, and FileExists logs nothing.
    EXPECT_EQ(StopTestLog(),
              "Failed opening gone.bmp\nReading gone.bmp\nFailed opening gone.bmp\n"
              "Reading gone.bm\nFailed opening gone.bm\n");
}

TEST_F(BmpTest, FileExistsIsTrueForFilesOnly) {
    WriteFileBytes("there.bmp", "x");
    std::filesystem::create_directory("folder_a.bmp");
    EXPECT_EQ(FileExists("there.bmp"), 1);
    EXPECT_EQ(FileExists("folder_a.bmp"), 0);
    EXPECT_EQ(FileExists("missing.bmp"), 0);
    EXPECT_EQ(StopTestLog(), "");
}

TEST_F(BmpTest, ReadsRowsFromByte54WithTheStride) {
    ImagePixels written = MakeImage(3, 2);
    PixelAt(written, 0, 0)[2] = 0xAA;  // red of the top-left pixel
    PixelAt(written, 2, 1)[0] = 0x55;  // blue of the bottom-right pixel
    ASSERT_TRUE(WriteBmp24("small.bmp", written));
    // A larger header: the data offset says 60, but pixels are always read from 54.
    std::string bytes = ReadFileBytes("small.bmp");
    // Byte 10 is the low byte of the header's data offset. The 8 trailing bytes leave enough data
    // for a read from 60, so a reader that followed the offset would succeed with pixels shifted
    // by 6 bytes, and the checks below would notice.
    bytes[10] = 60;
    WriteFileBytes("offset.bmp", bytes + "trailing");

    for (const char* path : {"small.bmp", "offset.bmp"}) {
        SCOPED_TRACE(path);
        ImagePixels image;
        ASSERT_EQ(ReadBmp(path, image), 1);
        EXPECT_EQ(image.width, 3u);
        EXPECT_EQ(image.height, 2u);
        EXPECT_EQ(image.stride, 12u);
        EXPECT_EQ(image.pixels[12 + 2], 0xAA);  // top row is the last row of the file
        // Pixel 2 of the bottom row, which is stored first: 2 * 3 = 6.
        EXPECT_EQ(image.pixels[6], 0x55);
        EXPECT_EQ(image.pixels[9], 0);  // padding
    }
}

TEST_F(BmpTest, StrideRule) {
    // Width and expected stride: three bytes a pixel, rounded up to a multiple of 4, so 5 gives 15
    // and then 16.
    const uint32_t cases[][2] = {{1, 4}, {3, 12}, {4, 12}, {5, 16}, {256, 768}};
    for (const auto& c : cases) {
        uint32_t stride = 0;
        EXPECT_TRUE(RowStride(c[0], 1, stride));
        EXPECT_EQ(stride, c[1]) << c[0];
    }
    uint32_t stride = 0;
    // Here a single row overflows 32 bits: 3 * 0x60000000 is 0x120000000. In the next call the row
    // fits, at 0x30000 bytes, but the row times the height does not.
    EXPECT_FALSE(RowStride(0x60000000, 1, stride));
    EXPECT_FALSE(RowStride(0x10000, 0x10000, stride));
}

TEST_F(BmpTest, Large256SquareReads) {
    ASSERT_TRUE(WriteBmp24("big.bmp", MakeImage(256, 256)));
    uint32_t width = 0, height = 0;
    EXPECT_EQ(ReadBmpHeader("big.bmp", width, height), 1);
    ImagePixels image;
    ASSERT_EQ(ReadBmp("big.bmp", image), 1);
    EXPECT_EQ(image.stride, 768u);
    EXPECT_EQ(StopTestLog(), "Reading big.bmp\n");
}

TEST_F(BmpTest, RawImages) {
    ImagePixels written = MakeImage(5, 3);
    PixelAt(written, 4, 0)[1] = 0x42;
    ASSERT_TRUE(WriteRawImage("pic.bm", written));
    ImagePixels image;
    ASSERT_EQ(ReadRawImage("pic.bm", image), 1);
    EXPECT_EQ(image.width, 5u);
    EXPECT_EQ(image.height, 3u);
    EXPECT_EQ(image.stride, 16u);
    // Rows are held bottom-up for raw images too, so the top row of three is row 2: 32 + 12 + 1 is
    // the green byte of pixel 4.
    EXPECT_EQ(image.pixels[2 * 16 + 4 * 3 + 1], 0x42);

    WriteFileBytes("empty.bm", "");
    // An empty raw file counts as a valid image of no size. The image object still holds the 5 x 3
    // picture, so this also shows that old sizes are replaced.
    ASSERT_EQ(ReadRawImage("empty.bm", image), 1);
    EXPECT_EQ(image.width, 0u);
    EXPECT_EQ(image.height, 0u);

    struct Case {
        const char* what;
        std::string bytes;
        const char* log;
    };
    // The first case has 47 of the 48 bytes that 4 x 4 needs. The last has a size that fits 32
    // bits, so it fails for want of data and not as too large.
    const Case failures[] = {
        {"rows missing", U32(4) + U32(4) + std::string(47, '\0'), "Failed reading i/p file\n"},
        {"promises 4 GiB", U32(0x10000) + U32(0x10000),
         "bad.bm: Image too large (65536 x 65536)\n"},
        {"promises 1 GiB", U32(0x4000) + U32(0x4000) + "xx", "Failed reading i/p file\n"},
    };
    for (const Case& c : failures) {
        SCOPED_TRACE(c.what);
        WriteFileBytes("bad.bm", c.bytes);
        StartTestLog();
        EXPECT_EQ(ReadRawImage("bad.bm", image), 0);
        EXPECT_EQ(image.pixels, nullptr);
        EXPECT_EQ(StopTestLog(), std::string("Reading bad.bm\n") + c.log);
    }
}

TEST(IsPowerOfTwo, Values) {
    // Zero is the value to watch, since the usual test of value & (value - 1) would accept it.
    const std::pair<uint32_t, int> cases[] = {
        {0, 0}, {1, 1}, {2, 1}, {3, 0}, {1024, 1}, {96, 0}, {2147483648u, 1}, {0xFFFFFFFF, 0}};
    for (auto [value, expected] : cases) EXPECT_EQ(IsPowerOfTwo(value), expected) << value;
}

}  // namespace

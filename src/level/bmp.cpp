/*
 * Reads bitmaps and raw images into ImagePixels, and answers smaller questions about image files
 * and sizes. The readers open the file, take the dimensions, work out the padded row length, and
 * compare the bytes left with what the pixels need before allocating. Failures in the readers are
 * logged where they occur and returned as 0. RowStride supplies the row length for both readers
 * and for BmpHoldsPixels, so they agree on the layout.
 */
#include "level/bmp.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "base/log.h"
#include "level/file_bytes.h"
#include "platform/regular_file.h"

namespace {

constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

// Reads a little-endian number at any alignment: the bytes 0x40, 0x01, 0, 0 give 320. The top byte
// is cast first because shifting it as an int could reach the sign bit.
uint32_t U32At(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Both headers as raw bytes, so that struct padding and the machine's byte order play no part. The
// offsets count from the info header: info + 4 is byte 18 of the file.
struct BmpHeaders {
    uint8_t file[kFileHeaderBytes];
    uint8_t info[kInfoHeaderBytes];
    uint32_t width() const { return U32At(info + 4); }
    uint32_t height() const { return U32At(info + 8); }
    uint16_t bitCount() const { return info[14] | info[15] << 8; }
};

// Closes the file on every return path of the readers. Copying is deleted because two owners would
// close it twice. The file may be null, so callers test get() first.
class OpenFile {
public:
    explicit OpenFile(const char* path) : file_(platform::OpenRegularFile(path)) {}
    ~OpenFile() {
        if (file_) fclose(file_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    FILE* get() const { return file_; }

private:
    FILE* file_;
};

// Reads both headers and checks the type. Logs its own failures.
bool ReadHeaders(FILE* file, const char* path, BmpHeaders& headers) {
    if (fread(headers.file, kFileHeaderBytes, 1, file) != 1) {
        LogMessage("Failed reading i/p file\n");
        return false;
    }
    if (headers.file[0] != 'B' || headers.file[1] != 'M') {
        LogMessage("%s: Not a valid bitmap\n", path);
        return false;
    }
    if (fread(headers.info, kInfoHeaderBytes, 1, file) != 1) {
        LogMessage("Failed reading i/p file\n");
        return false;
    }
    return true;
}

// Top-down bitmaps store a negative height; the rows would come out upside down.
bool RefuseTopDown(const char* path, uint32_t height) {
    // True means refused. The field is read unsigned, so a height of -64 arrives as 4294967232 and
    // the cast restores its sign.
    if (static_cast<int32_t>(height) >= 0) return false;
    LogMessage("%s: Top-down bitmap (negative height) not supported\n", path);
    return true;
}

bool CheckedStride(const char* path, uint32_t width, uint32_t height, uint32_t& stride) {
    if (RowStride(width, height, stride)) return true;
    LogMessage("%s: Image too large (%u x %u)\n", path, width, height);
    return false;
}

}  // namespace

bool RowStride(uint32_t width, uint32_t height, uint32_t& stride) {
    // Pads three bytes per texel up to a multiple of four: a width of 5 takes 15 bytes and gets a
    // row of 16. The sum is 64-bit because width * 3 can exceed 32 bits.
    uint64_t row = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t{3};
    if (row * height > UINT32_MAX) return false;
    stride = static_cast<uint32_t>(row);
    return true;
}

int IsPowerOfTwo(uint32_t value) {
    // A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. Zero
    // would pass that test, so it is ruled out first.
    return value != 0 && (value & (value - 1)) == 0;
}

// Tests by opening, so a file that exists but cannot be opened counts as absent.
int FileExists(const char* path) {
    FILE* file = platform::OpenRegularFile(path);
    if (!file) return 0;
    fclose(file);
    return 1;
}

// Compares sizes without opening the file or looking at its headers. A 64 x 64 image needs 192 *
// 64 = 12288 bytes after the headers; a longer file passes too.
int BmpHoldsPixels(const char* path, uint32_t width, uint32_t height) {
    uint32_t stride = 0;
    struct stat info;
    if (!RowStride(width, height, stride) || stat(path, &info) != 0) return 0;
    const uint64_t pixelBytes = static_cast<uint64_t>(stride) * height;
    return static_cast<uint64_t>(info.st_size) >= kBmpHeaderBytes + pixelBytes;
}

int ReadBmpHeader(const char* path, uint32_t& width, uint32_t& height) {
    OpenFile file(path);
    if (!file.get()) {
        LogMessage("Failed opening %s\n", path);
        return 0;
    }
    BmpHeaders headers;
    if (!ReadHeaders(file.get(), path, headers)) return 0;
    // Written before the remaining checks, so both may be set even when the result is 0.
    width = headers.width();
    height = headers.height();
    if (RefuseTopDown(path, height)) return 0;
    // An odd shape or size only draws a warning; a wrong bit count below fails the call.
    if (width != height) LogMessage("WARNING! %s: Not square bmp\n", path);
    if (!IsPowerOfTwo(width)) {
        LogMessage("WARNING! %s: Dimensions not power of 2 (%u x %u)\n", path, width, height);
    }
    if (headers.bitCount() != 24) {
        LogMessage("%s: Not 24-bit bitmap\n", path);
        return 0;
    }
    return 1;
}

int ReadBmp(const char* path, ImagePixels& image) {
    LogMessage("Reading %s\n", path);
    // Emptied first, so a failure further down never leaves an earlier picture in `image`.
    image = ImagePixels{};
    OpenFile file(path);
    if (!file.get()) {
        LogMessage("Failed opening %s\n", path);
        return 0;
    }
    BmpHeaders headers;
    if (!ReadHeaders(file.get(), path, headers)) return 0;
    const uint32_t width = headers.width(), height = headers.height();
    uint32_t stride = 0;
    if (RefuseTopDown(path, height) || !CheckedStride(path, width, height, stride)) return 0;

    const uint64_t size = static_cast<uint64_t>(stride) * height;
    // Pixel data is read from byte 54, right after the two headers.
    if (BytesLeft(file.get()) < size) {
        LogMessage("Size calculations do not match\n");
        return 0;
    }
    // nothrow turns a failed allocation into a null that is logged like a read failure. A size of
    // 0 skips fread, which would return 0 and look like an error.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size]());
    if (!pixels || (size && fread(pixels.get(), size, 1, file.get()) != 1)) {
        LogMessage("Failed reading i/p file\n");
        return 0;
    }
    image = ImagePixels{std::move(pixels), stride, width, height};
    return 1;
}

// Expects width and height as two four-byte numbers in the machine's own byte order, then rows
// padded as RowStride computes them.
int ReadRawImage(const char* path, ImagePixels& image) {
    LogMessage("Reading %s\n", path);
    image = ImagePixels{};
    OpenFile file(path);
    if (!file.get()) {
        LogMessage("Failed opening %s\n", path);
        return 0;
    }
    // A size the file does not supply stays 0.
    uint32_t width = 0, height = 0;
    if (fread(&width, 4, 1, file.get()) != 1) width = 0;
    if (fread(&height, 4, 1, file.get()) != 1) height = 0;
    uint32_t stride = 0;
    if (!CheckedStride(path, width, height, stride)) return 0;

    const uint64_t size = static_cast<uint64_t>(stride) * height;
    // Checked before allocating, so a short file with large stated dimensions does not claim the
    // memory.
    if (BytesLeft(file.get()) < size) {
        LogMessage("Failed reading i/p file\n");
        return 0;
    }
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[size]());
    if (!pixels || (size && fread(pixels.get(), size, 1, file.get()) != 1)) {
        LogMessage("Failed reading i/p file\n");
        return 0;
    }
    image = ImagePixels{std::move(pixels), stride, width, height};
    return 1;
}

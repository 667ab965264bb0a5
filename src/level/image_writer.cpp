/*
 * Writes pictures held in memory to disk as a small header followed by the pixel rows in one
 * block. The rows need no conversion, because ImagePixels already keeps them bottom-up and padded.
 * A picture starts in MakeImage, is drawn through PixelAt and then goes to one of the writers.
 */
#include "level/image_writer.h"

#include <cstdio>
#include <cstring>

#include "level/file_replacement.h"

namespace {

void PutU16(uint8_t* at, uint16_t value) {
    at[0] = value & 0xFF;
    at[1] = value >> 8;
}

// Shifting puts the lowest byte first whatever the machine's own byte order: 54 becomes 54, 0, 0,
// 0.
void PutU32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = (value >> (8 * i)) & 0xFF;
}

bool WriteAll(const char* path, const uint8_t* head, size_t headBytes, const ImagePixels& image) {
    FILE* file = fopen(path, "wb");
    if (!file) return false;
    const size_t pixelBytes = static_cast<size_t>(image.stride) * image.height;
    // An empty picture skips the second fwrite, which returns 0 for zero bytes and would look like
    // a failure.
    bool ok = fwrite(head, headBytes, 1, file) == 1 &&
              (pixelBytes == 0 || fwrite(image.pixels.get(), pixelBytes, 1, file) == 1);
    // fclose stands first so that the file is closed even after a failed write; it also flushes,
    // so a full disk may only show here.
    ok = (fclose(file) == 0) && ok;
    return ok;
}

}  // namespace

void BuildBmpHeader(uint8_t header[kBmpHeaderBytes], uint32_t width, uint32_t height) {
    uint32_t stride = 0;
    RowStride(width, height, stride);
    memset(header, 0, kBmpHeaderBytes);
    header[0] = 'B';
    header[1] = 'M';
    // For 5 x 2 pixels the stride is 16, so the file size is 16 x 2 + 54 = 86.
    PutU32(header + 2, stride * height + kBmpHeaderBytes);
    PutU32(header + 10, kBmpHeaderBytes);
    PutU32(header + 14, 40);
    PutU32(header + 18, width);
    PutU32(header + 22, height);
    PutU16(header + 26, 1);
    PutU16(header + 28, 24);
}

bool WriteBmp24(const char* path, const ImagePixels& image) {
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, image.width, image.height);
    return WriteAll(path, header, sizeof header, image);
}

bool ReplaceWithBmp24(const char* path, const ImagePixels& image) {
    uint8_t header[kBmpHeaderBytes];
    BuildBmpHeader(header, image.width, image.height);
    ReplacingFile file;
    return file.Open(path) && file.Write(header, sizeof header) &&
           file.Write(image.pixels.get(), static_cast<size_t>(image.stride) * image.height) &&
           file.Commit();
}

bool WriteRawImage(const char* path, const ImagePixels& image) {
    uint8_t header[8];
    PutU32(header, image.width);
    PutU32(header + 4, image.height);
    return WriteAll(path, header, sizeof header, image);
}

ImagePixels MakeImage(uint32_t width, uint32_t height) {
    ImagePixels image{nullptr, 0, width, height};
    RowStride(width, height, image.stride);
    image.pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(image.stride) * height);
    return image;
}

uint8_t* PixelAt(ImagePixels& image, uint32_t x, uint32_t y) {
    // The top row is stored last: in a 5 x 2 picture with stride 16, pixel (1, 0) starts at byte 1
    // x 16 + 3 = 19.
    return image.pixels.get() + static_cast<size_t>(image.height - 1 - y) * image.stride + 3 * x;
}

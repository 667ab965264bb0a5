#pragma once

#include <cstdint>
#include <memory>

// Rows of 24-bit pixels (blue, green, red) exactly as stored: bottom row first, each row padded
// to the stride.
struct ImagePixels {
    std::unique_ptr<uint8_t[]> pixels;
    uint32_t stride;
    uint32_t width;
    uint32_t height;
};

constexpr uint32_t kBmpHeaderBytes = 54;

// The readers open only regular files: a FIFO, a device or a folder fails as a file that
// cannot be opened does, without waiting.
int ReadBmpHeader(const char* path, uint32_t& width, uint32_t& height);
int ReadBmp(const char* path, ImagePixels& image);
int ReadRawImage(const char* path, ImagePixels& image);
// Whether the path names a regular file that opens for reading.
int FileExists(const char* path);
// Whether the file holds, from byte 54, every pixel row its header promises: a surface is only
// made for a picture that can fill it, never on the word of a bare header.
int BmpHoldsPixels(const char* path, uint32_t width, uint32_t height);
int IsPowerOfTwo(uint32_t value);

// Bytes of one 24-bit row: width x 3 rounded up to a multiple of 4. Returns false when the
// row or the whole pixel array (stride x height) does not fit in 32 bits.
bool RowStride(uint32_t width, uint32_t height, uint32_t& stride);

/*
 * Turns a material's picture, or a plain colour, into blue-green-red pixels with power-of-two
 * sides. LoadTextureImage takes raw pixels, encoded bytes or a file, and brings each to the same
 * top-down RGBA form. ToBmpRows then resamples that form and drops its alpha. Sizes are checked
 * against fixed limits before the large buffers are made, and a failure travels back as false with
 * a message in `error`.
 */
#include "interchange/texture_image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "interchange/picture_format.h"
#include "level/image_writer.h"

namespace interchange {

namespace {

// Bounds on what a source may make us decode: the compressed file and the decoded pixels.
constexpr uint64_t kMaxEncodedBytes = 256ull << 20;
constexpr uint64_t kMaxDecodedPixels = 8192ull * 8192;
constexpr uint32_t kSolidSide = 8;

std::string TooLarge(const std::string& what, uint64_t size, uint64_t limit, const char* unit) {
    return what + " is too large: " + std::to_string(size) + " " + unit + ", at most " +
           std::to_string(limit);
}

// Open is handed `error`, so no message is set here when it returns null. The size comes from the
// opened handle, not from the path, so it describes the very file that is read.
bool ReadWholeFile(const std::string& path, const ReadConfinement& reads,
                   std::vector<uint8_t>& bytes, std::string& error) {
    FILE* file = reads.Open(path, error);
    if (!file) return false;
    const std::unique_ptr<FILE, int (*)(FILE*)> closing(file, fclose);
    struct stat info;
    if (fstat(fileno(file), &info) != 0) {
        error = "cannot read " + path;
        return false;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    // Checked before the resize, so an oversized file costs no memory.
    if (size > kMaxEncodedBytes) {
        error = TooLarge(path, size, kMaxEncodedBytes, "bytes");
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    // An empty file skips fread, which returns 0 for a zero size and would look like a failure.
    // Decode then reports it as having no picture data.
    if (size && fread(bytes.data(), size, 1, file) != 1) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

// The width and height a PNG's header states. stb_image refuses a header whose picture it
// could not hold at all as if it were no picture, so the size is read here to say so.
bool PngHeaderSize(const std::vector<uint8_t>& encoded, uint64_t& width, uint64_t& height) {
    static constexpr uint8_t kStart[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                           0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // 24 bytes cover the 16 compared here and the two four-byte numbers at 16 and 20.
    if (encoded.size() < 24 || !std::equal(kStart, kStart + 16, encoded.begin())) return false;
    const auto bigEndian = [&](size_t at) {
        return uint64_t{encoded[at]} << 24 | uint64_t{encoded[at + 1]} << 16 |
               uint64_t{encoded[at + 2]} << 8 | encoded[at + 3];
    };
    width = bigEndian(16);
    height = bigEndian(20);
    return true;
}

// A tie goes down: 96 is 32 away from both 64 and 128 and gives 64, while 100 gives 128. Neither
// step doubles past kMaxTextureSide, so 3000 gives 1024. The subtraction counts on a side of at
// least 1.
uint32_t NearestPowerOfTwo(uint32_t side) {
    uint32_t power = 1;
    while (power < kMaxTextureSide && power * 2 <= side) power *= 2;
    // Round up when the side is nearer the next power than this one.
    if (power < kMaxTextureSide && side - power > power * 2 - side) power *= 2;
    return power;
}

struct Rgba {
    std::vector<uint8_t> pixels;  // red, green, blue, alpha; top row first
    int width = 0, height = 0;
};

// Reads the size from the header first, so a huge picture is refused before its pixels are
// allocated. A PNG whose header stb refuses but whose stated size is within the limit still goes
// on to the load, which then supplies the reason for the failure.
bool Decode(const std::vector<uint8_t>& encoded, Rgba& decoded, std::string& error) {
    if (encoded.empty() || encoded.size() > kMaxEncodedBytes) {
        error = "no picture data";
        return false;
    }
    // The limit of 256 MiB above keeps the length within an int.
    const int length = static_cast<int>(encoded.size());
    int width = 0, height = 0, channels = 0;
    uint64_t statedWidth = 0, statedHeight = 0;
    if (stbi_info_from_memory(encoded.data(), length, &width, &height, &channels)) {
        statedWidth = static_cast<uint64_t>(std::max(width, 0));
        statedHeight = static_cast<uint64_t>(std::max(height, 0));
    } else if (!PngHeaderSize(encoded, statedWidth, statedHeight)) {
        const std::string format = UndecodablePictureFormat(encoded);
        error = format.empty() ? stbi_failure_reason()
                               : format + " is a picture format the import cannot decode";
        return false;
    }
    if (statedWidth * statedHeight > kMaxDecodedPixels) {
        error = TooLarge("picture of " + std::to_string(statedWidth) + " x " +
                             std::to_string(statedHeight) + " texels",
                         statedWidth * statedHeight, kMaxDecodedPixels, "texels");
        return false;
    }
    // Asking for 4 channels gives RGBA whatever the file holds; `channels` still receives the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(encoded.data(), length, &width, &height, &channels, 4);
    if (!pixels) {
        error = stbi_failure_reason();
        return false;
    }
    decoded.width = width;
    decoded.height = height;
    // The pixels are copied so that stb's buffer can be freed at once; 4ull makes the product
    // 64-bit.
    decoded.pixels.assign(pixels, pixels + 4ull * width * height);
    stbi_image_free(pixels);
    return true;
}

// Takes uncompressed pixels, swapping blue and red to match what Decode produces.
bool FromRaw(const TextureSource& source, Rgba& decoded, std::string& error) {
    const uint64_t pixels = uint64_t(source.rawWidth) * source.rawHeight;
    // The limit is tested before 4 * pixels is formed. The exact size match is what lets the loop
    // index rawBgra without further checks.
    if (pixels == 0 || pixels > kMaxDecodedPixels || source.rawBgra.size() != 4 * pixels) {
        error = "embedded picture of a wrong size";
        return false;
    }
    decoded.width = static_cast<int>(source.rawWidth);
    decoded.height = static_cast<int>(source.rawHeight);
    decoded.pixels.resize(4 * pixels);
    for (uint64_t p = 0; p < pixels; ++p) {
        const uint8_t* bgra = &source.rawBgra[4 * p];
        uint8_t* rgba = &decoded.pixels[4 * p];
        rgba[0] = bgra[2];
        rgba[1] = bgra[1];
        rgba[2] = bgra[0];
        rgba[3] = bgra[3];
    }
    return true;
}

// Each side is rounded on its own, so the proportions may change: 300 x 100 becomes 256 x 128.
ImagePixels ToBmpRows(const Rgba& picture) {
    const int width = static_cast<int>(NearestPowerOfTwo(static_cast<uint32_t>(picture.width)));
    const int height = static_cast<int>(NearestPowerOfTwo(static_cast<uint32_t>(picture.height)));
    std::vector<uint8_t> resized(4ull * width * height);
    // The strides of 0 mean tightly packed rows. Colours are filtered in linear light and weighted
    // by the alpha in channel 3, so transparent texels hardly bleed into their neighbours.
    stbir_resize_uint8_srgb(picture.pixels.data(), picture.width, picture.height, 0,
                            resized.data(), width, height, 0, 4, 3, 0);
    ImagePixels image = MakeImage(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* rgba = &resized[4ull * (static_cast<size_t>(y) * width + x)];
            uint8_t* bgr = PixelAt(image, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            bgr[0] = rgba[2];
            bgr[1] = rgba[1];
            bgr[2] = rgba[0];
        }
    }
    return image;
}

}  // namespace

// Raw pixels win over encoded bytes, and the file is opened only when both are empty. `image` is
// assigned last, so a failure leaves it as it was.
bool LoadTextureImage(const TextureSource& source, const ReadConfinement& reads,
                      ImagePixels& image, std::string& error) {
    Rgba decoded;
    if (!source.rawBgra.empty()) {
        if (!FromRaw(source, decoded, error)) return false;
    } else if (!source.encoded.empty()) {
        if (!Decode(source.encoded, decoded, error)) return false;
    } else {
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(source.filePath, reads, bytes, error)) return false;
        if (!Decode(bytes, decoded, error)) return false;
    }
    image = ToBmpRows(decoded);
    return true;
}

ImagePixels SolidColorImage(const float rgb[3]) {
    ImagePixels image = MakeImage(kSolidSide, kSolidSide);
    uint8_t bgr[3];
    for (int c = 0; c < 3; ++c) {
        // 2 - c reverses the channel order, and the clamp keeps the rounded value within a byte:
        // {1, 0.5, 0} becomes the bytes 0, 128, 255.
        bgr[2 - c] = static_cast<uint8_t>(std::lround(std::clamp(rgb[c], 0.f, 1.f) * 255));
    }
    for (uint32_t y = 0; y < kSolidSide; ++y) {
        for (uint32_t x = 0; x < kSolidSide; ++x) std::copy(bgr, bgr + 3, PixelAt(image, x, y));
    }
    return image;
}

}  // namespace interchange

#include "interchange/gltf_image.h"

#include "level/bmp.h"

// The encoder stays private to this file, so it can never clash with another copy of stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
// At -O3 GCC 12 follows stb's growing output buffer through its header word and reports a
// write before the array that cannot happen; the warning stays on for our own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace interchange {

bool ReadBmpAsRgb(const std::string& path, RgbImage& image) {
    // The header check refuses what the editor refuses: anything but 24 bits a pixel.
    uint32_t width = 0, height = 0;
    ImagePixels pixels;
    if (!ReadBmpHeader(path.c_str(), width, height) || !ReadBmp(path.c_str(), pixels) || pixels.width == 0 || pixels.height == 0) return false;
    image = RgbOfPixels(pixels);
    return true;
}

RgbImage RgbOfPixels(const ImagePixels& pixels) {
    RgbImage image;
    image.width = pixels.width;
    image.height = pixels.height;
    image.rgb.resize(size_t{pixels.width} * pixels.height * 3);
    for (uint32_t y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.pixels.get() + size_t{pixels.height - 1 - y} * pixels.stride;
        for (uint32_t x = 0; x < pixels.width; ++x) {
            uint8_t* out = image.At(x, y);
            out[0] = row[3 * x + 2];
            out[1] = row[3 * x + 1];
            out[2] = row[3 * x];
        }
    }
    return image;
}

bool EncodePng(const RgbImage& image, std::vector<uint8_t>& png) {
    png.clear();
    const auto append = [](void* context, void* data, int size) {
        auto& bytes = *static_cast<std::vector<uint8_t>*>(context);
        const auto* first = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), first, first + size);
    };
    return stbi_write_png_to_func(append, &png, static_cast<int>(image.width),
                                  static_cast<int>(image.height), 3, image.rgb.data(),
                                  static_cast<int>(image.width * 3)) != 0 &&
           !png.empty();
}

}  // namespace interchange

// The BMP readers on their own, and a texture made from the file as level loading makes it
// (header check, surface, pixels).
#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "level/bmp.h"
#include "level/textures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzScratch();
    WriteInput("input.bmp", data, size);
    uint32_t width = 0, height = 0;
    ReadBmpHeader("input.bmp", width, height);
    // Also files the header check refuses: ReadBmp must stand on its own.
    ImagePixels image;
    if (ReadBmp("input.bmp", image) && !image.pixels) __builtin_trap();
    platform::SurfaceRef texture;
    CreateTexture(texture, "input.bmp", nullptr, TextureRegular);
    return 0;
}

// Raw images (".bm"): the start and loading screens and the logo.
#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "level/bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzScratch();
    WriteInput("input.bm", data, size);
    ImagePixels image;
    if (ReadRawImage("input.bm", image) && image.height && !image.pixels) __builtin_trap();
    return 0;
}

// The level file as LevelInit takes it: reader, index checks, textures named by the level
// (the tiny demo's files are there), world transform, face planes and lightmap layout.
#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "lightmap/bake_settings.h"
#include "world/level_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzScratch();
    WriteInput("data/demo.kq", data, size);
    // One thread: each fuzzer takes one core, and the layout's result is the same on any count.
    BakeSettings settings;
    settings.threads = 1;
    LevelInit(settings);
    LevelCleanup();
    return 0;
}

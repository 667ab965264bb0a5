// The level file as LevelInit takes it: reader, index checks, textures named by the level
// (the tiny demo's files are there), world transform, face planes and lightmap layout.
#include <cstddef>
#include <cstdint>

#include "fuzz_scratch.h"
#include "world/level_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzScratch();
    WriteInput("data/demo.kq", data, size);
    LevelInit();
    LevelCleanup();
    return 0;
}

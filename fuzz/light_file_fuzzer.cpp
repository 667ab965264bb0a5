// The light file as a run takes it: read into the lights of the loaded tiny demo level (each
// light builds its targets), then written back at cleanup.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "world/level_init.h"
#include "world/lights_init.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool loaded = [] {
        EnterFuzzScratch();
        return LevelInit() == 1;
    }();
    if (!loaded) abort();
    WriteInput("data/demo.lit", data, size);
    LightsInit();
    LightsCleanup();
    return 0;
}

#include "fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "base/level_paths.h"
#include "base/log.h"
#include "mkdemo/demo_generator.h"

void EnterFuzzScratch() {
    static bool entered = false;
    if (entered) return;
    entered = true;
    char folder[] = "/dev/shm/lumaren-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    mkdemo::DemoPlan plan;
    std::string error;
    if (!mkdemo::WriteDemo(folder, 0, plan, error) || chdir(folder) != 0) {
        fprintf(stderr, "fuzz scratch: %s\n", error.c_str());
        abort();
    }
    // The folder goes when the process ends normally; a crashing run leaves it for a look.
    static const std::string keep = folder;
    atexit([] { std::filesystem::remove_all(keep); });
    SetLevelPaths();
    LogInit("/dev/null");
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file || (size && fwrite(data, size, 1, file) != 1) || fclose(file) != 0) abort();
}

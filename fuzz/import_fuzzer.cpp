// The scene import on OBJ input: assimp's reader, the triangle filter, the unwrapper, the
// object split and the level writers. Every successful import must be a level our reader takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "allocation_budget.h"
#include "fuzz_scratch.h"
#include "interchange/import_scene.h"
#include "interchange/scene_reader.h"
#include "level/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EnterFuzzScratch();
    WriteInput("scene.obj", data, size);
    interchange::ImportOptions options;
    options.source = "scene.obj";
    options.outDir = "imported";
    options.name = "scene";
    // Small pages keep each run quick; the layout's limits are the same at any size.
    options.unwrap.pageSize = 64;
    interchange::ImportSummary summary;
    std::string error;
    bool imported = false;
    {
        // The plain build's read budget, over the whole import: a refusal outside the read
        // escapes as std::bad_alloc, a finding.
        AllocationBudget budget(interchange::SceneReadBudget(size));
        imported = interchange::ImportScene(options, summary, error);
    }
    if (imported) {
        Level level{};
        if (!ReadLevelFile(level, "imported/scene.kq")) abort();
        ReleaseLevel(level);
    } else if (std::filesystem::exists("imported")) {
        abort();  // a failed import must leave nothing
    }
    std::filesystem::remove_all("imported");
    return 0;
}

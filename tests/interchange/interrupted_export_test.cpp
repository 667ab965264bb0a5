// What an export killed on the way leaves beside its output goes with the next export there.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "gltf_export_fixture.h"
#include "interchange/gltf_export.h"
#include "support/child_process.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// Lists direct entries only, folders included, so a leftover staging folder shows up under its own
// name.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(InterruptedExport, TheNextExportRemovesTheTemporariesOfAKilledOne) {
    ScopedTestDir dir;
    WriteExportFixture("level");
    fs::create_directories("out");
    // Both leftovers below carry this id in their names, which marks them as belonging to a
    // process that has ended.
    const std::string ended = std::to_string(EndedProcessId());
    WriteFileBytes("out/scene.glb", "old scene");
    WriteFileBytes("out/scene.glb.lumaren-" + ended + "-Ab12Cd", std::string(4096, 'g'));
    fs::create_directories("out/.lumaren-export-" + ended + "-Cd34Ef");
    WriteFileBytes("out/.lumaren-export-" + ended + "-Cd34Ef/scene.gltf", "{");
    // Has a similar random-looking suffix but neither the lumaren marker nor a process id, so the
    // cleanup must leave it alone.
    WriteFileBytes("out/scene.glb.Ab12Cd", "not ours");

    for (const char* output : {"out/scene.glb", "out/scene.gltf"}) {
        interchange::GltfExportOptions options;
        options.levelFile = "level/level.kq";
        options.output = output;
        interchange::GltfExportSummary summary;
        std::string error;
        ASSERT_TRUE(interchange::ExportLevelGltf(options, summary, error)) << error;
    }
    // Comparing the whole set catches a surviving temporary as well as a wrongly deleted
    // scene.glb.Ab12Cd. It is read after both exports, so it does not tell which one cleared which
    // leftover.
    EXPECT_EQ(Names("out"), (std::set<std::string>{"scene.glb", "scene.glb.Ab12Cd", "scene.gltf",
                                                   "scene.bin", "scene_0.png", "scene_1.png"}));
    // Binary glTF opens with these four bytes, so the old content was replaced.
    EXPECT_EQ(ReadFileBytes("out/scene.glb").substr(0, 4), "glTF");
}

}  // namespace

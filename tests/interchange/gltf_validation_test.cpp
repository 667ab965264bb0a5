// The Khronos validator on every form of the export: no errors and no warnings.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "gltf_export_fixture.h"
#include "interchange/gltf_export.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(GltfValidationTest, EveryFormValidatesClean) {
    // The folder comes from a macro set at build time; both things needed from outside, node and
    // the installed package, are looked for before a level is written.
    const fs::path validator = fs::path(LUMAREN_GLTF_VALIDATOR_DIR);
    if (std::system("command -v node >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "node is missing; scripts/install-deps.sh installs it";
    }
    if (!fs::exists(validator / "node_modules/gltf-validator")) {
        GTEST_SKIP() << "the validator is not installed; scripts/test.sh runs npm ci in "
                     << validator.string();
    }
    ScopedTestDir dir;
    WriteExportFixture("level");
    // Both containers, with and without the baked preview. The name does double duty: its
    // extension tells the exporter the container and its prefix sets bakedPreview below, so a new
    // form must keep to this naming.
    for (const char* output : {"plain.glb", "plain.gltf", "preview.glb", "preview.gltf"}) {
        SCOPED_TRACE(output);
        interchange::GltfExportOptions options;
        options.levelFile = "level/level.kq";
        options.output = output;
        options.bakedPreview = std::string(output).starts_with("preview");
        interchange::GltfExportSummary summary;
        std::string error;
        ASSERT_TRUE(interchange::ExportLevelGltf(options, summary, error)) << error;
        const std::string command = "node '" + (validator / "validate.mjs").string() + "' " +
                                    output + " >report.txt 2>&1";
        const int status = std::system(command.c_str());
        const std::string report = ReadFileBytes("report.txt");
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
        // Checked besides the exit status so that a warning also fails the test; the report is
        // overwritten on each pass, so its text is attached to the failure.
        EXPECT_NE(report.find(": 0 errors, 0 warnings,"), std::string::npos) << report;
    }
}

}  // namespace

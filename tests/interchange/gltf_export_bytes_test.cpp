// A level whose lights are all point lights exports byte for byte as it did before spot lights
// and suns were exported: the fingerprints below are of the files the export wrote then.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "gltf_export_fixture.h"
#include "interchange/gltf_export.h"
#include "support/test_dir.h"

namespace {

uint64_t Fingerprint(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

TEST(GltfExportBytesTest, PointLightLevelsExportAsBefore) {
    struct Case {
        const char* what;
        const char* units;  // NAME.units beside the level, or none
        const char* output;
        uint64_t fingerprint;  // of the .glb, or of the .gltf followed by its .bin
    };
    const Case cases[] = {
        {"in level units", nullptr, "out.glb", 0x6f0e8c4fe203cdc9},
        {"in metres", "units_per_metre=4\n", "out.glb", 0x9a665e4779951a34},
        {"in metres, separate files", "units_per_metre=4\n", "out.gltf", 0xa0b7cec676b87108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedTestDir dir;
        WriteExportFixture("level");
        if (c.units) std::ofstream("level/level.units") << c.units;
        std::string error;
        ASSERT_TRUE(interchange::ExportLevelGltfFile("level/level.kq", c.output, error)) << error;
        const std::string bytes = std::string(c.output).ends_with(".glb")
                                      ? ReadFileBytes(c.output)
                                      : ReadFileBytes(c.output) + ReadFileBytes("out.bin");
        EXPECT_EQ(Fingerprint(bytes), c.fingerprint) << std::hex << Fingerprint(bytes);
    }
}

}  // namespace

#include <cstdio>
#include <filesystem>

#include "import_command.h"

namespace {

// Sources this large take seconds or more; their stages are shown as they start.
constexpr uintmax_t kLargeSourceBytes = 1 << 20;

bool IsLarge(const std::filesystem::path& source) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(source, error);
    return !error && size >= kLargeSourceBytes;
}

}  // namespace

int main(int argc, char** argv) {
    ImportCommand command;
    const int parsed = ParseImportCommand(argc, argv, command);
    if (parsed >= 0) return parsed;
    interchange::ImportOptions& options = command.options;
    if (IsLarge(options.source)) {
        options.progress = [](const std::string& stage) {
            fprintf(stderr, "lumaren-import: %s\n", stage.c_str());
        };
    }
    options.warning = [](const std::string& warning) {
        fprintf(stderr, "lumaren-import: %s\n", warning.c_str());
    };
    interchange::ImportSummary summary;
    std::string error;
    if (!interchange::ImportScene(options, summary, error)) {
        fprintf(stderr, "lumaren-import: %s\n", error.c_str());
        return 1;
    }
    if (command.printReport) {
        for (const std::string& line : unwrap::FormatReport(summary.layout)) printf("%s\n", line.c_str());
    }
    printf("%s: %zu objects, %zu triangles, %d charts, %d lightmap pages of %d, texel size %.4g, "
           "%zu textures, %zu lights, %.2f s\n",
           (options.outDir / (summary.levelName + ".kq")).c_str(), summary.objects,
           summary.triangles, summary.charts, summary.lightmapPages, summary.lightmapSize,
           summary.texelSize, summary.textures, summary.lights, summary.seconds);
    return 0;
}

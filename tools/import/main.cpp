/*
 * Runs one import: parses the command line, connects the import's callbacks to the printed output,
 * calls ImportScene and prints the result. Stages, warnings and errors go to standard error, the
 * report and summary to standard output.
 */
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "import_command.h"
#include "imported_level_bake.h"
#include "slow_stage_lines.h"

namespace {

// Also called from the watcher thread of SlowStageLines, so each line goes out in a single fprintf
// call.
void PrintLine(const std::string& line) {
    fprintf(stderr, "lumaren-import: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ImportCommand command;
    const int parsed = ParseImportCommand(argc, argv, command);
    if (parsed >= 0) return parsed;
    interchange::ImportOptions& options = command.options;
    // Rounded to whole milliseconds, so 0.25 s becomes 250 ms.
    SlowStageLines stages(std::chrono::milliseconds(std::llround(command.stagesAfterSeconds * 1000)),
                          PrintLine);
    options.progress = [&stages](const std::string& stage) { stages.Begin(stage); };
    options.unwrap.packingProgress = [&stages](const unwrap::PackingProgress& progress) {
        stages.Tell(unwrap::FormatPackingProgress(progress));
    };
    options.warning = PrintLine;
    // With --no-bake the callback is left unset.
    if (command.bake) {
        options.bakeLightmaps = [](const std::filesystem::path& levelFile, std::string& error) {
            return BakeImportedLevel(levelFile, PrintLine, error);
        };
    }
    interchange::ImportSummary summary;
    std::string error;
    const bool imported = interchange::ImportScene(options, summary, error);
    // Ends the last stage before anything else is printed, so the watcher cannot show it as still
    // running after the error or summary.
    stages.Finish();
    if (!imported) {
        PrintLine(error);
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

/*
 * Takes one bake from checked options to a process exit code. The LevelBake is prepared first,
 * then the log opens, the builds run with their steps fed to the progress display, and the
 * preview, surfaces and scene follow in that order. A stage that fails returns 1 at once, so the
 * outputs after it are not attempted. The LevelBake must live until the function returns, because
 * its destructor releases the level that the preview and the surface export read.
 */
#include "bake.h"

#include <unistd.h>

#include <cstdio>

#include "base/level_paths.h"
#include "base/log.h"
#include "build_progress.h"
#include "interchange/gltf_export.h"
#include "level_bake.h"
#include "platform/clock.h"
#include "preview.h"
#include "surface_export.h"
#include "world/level_lightmaps.h"

namespace {

// The export reads the level's files as just written, the same call lumaren-export makes.
int ExportScene(const std::string& sceneFile) {
    interchange::GltfExportOptions options;
    options.levelFile = LevelFilePath();
    options.output = sceneFile;
    interchange::GltfExportSummary summary;
    std::string error;
    if (!interchange::ExportLevelGltf(options, summary, error)) {
        fprintf(stderr, "lumaren-bake: %s\n", error.c_str());
        return 1;
    }
    // Warnings go to stderr but leave the exit code at 0.
    for (const std::string& warning : summary.warnings) {
        fprintf(stderr, "lumaren-bake: %s\n", warning.c_str());
    }
    printf("%s: %zu objects, %zu triangles, %zu images, %zu lights\n", sceneFile.c_str(),
           summary.objects, summary.triangles, summary.images, summary.lights);
    return 0;
}

}  // namespace

int RunBake(const BakeOptions& options) {
    // Nothing is written before the level, the outputs and the level's bake settings prove
    // usable.
    LevelBake bake("log.txt");
    std::string problem;
    if (!bake.Prepare(options, problem)) {
        fprintf(stderr, "lumaren-bake: %s\n", problem.c_str());
        return 1;
    }
    const uint32_t start = platform::MillisecondClock();

    LogInit("log.txt");
    BuildProgress progress(stderr, isatty(fileno(stderr)));
    // A lightmap that cannot be written is named on stderr too: log.txt may lie on the disk
    // that just filled up.
    const auto echo = [&progress](const std::string& line) {
        // Ends the bar first, so the message does not land on the bar's line.
        progress.Finish();
        fprintf(stderr, "lumaren-bake: %s\n", line.c_str());
    };
    // Run returns false only before its first build, so no bar can be on screen here.
    if (!bake.Run([&](const BuildStep& step) { progress.Step(step); }, echo, problem)) {
        LogCleanup();
        fprintf(stderr, "lumaren-bake: %s\n", problem.c_str());
        return 1;
    }
    progress.Finish();
    // WritePreview logs, so it runs before LogCleanup; its result is kept so that the log is
    // closed on both outcomes.
    const bool previewFailed =
        !options.previewFile.empty() && !WritePreview(options.previewFile, options.previewCamera);
    LogCleanup();
    if (previewFailed) {
        fprintf(stderr, "lumaren-bake: cannot write the preview %s\n", options.previewFile.c_str());
        return 1;
    }

    std::string failed;
    if (!options.exportFolder.empty() && !ExportAllSurfaces(options.exportFolder, failed)) {
        fprintf(stderr, "lumaren-bake: cannot write %s\n", failed.c_str());
        return 1;
    }
    printf(
        "%u lightmaps and %u dynamic lights calculated, %u files written in %u ms; "
        "%u cache hits, %u cache misses\n",
        progress.lightmapsCalculated(), progress.dynamicLightsCalculated(), lightmapFilesWritten,
        platform::MillisecondClock() - start, cacheHits, cacheMisses);
    // Asked only now, so an incomplete bake still gets its preview, surfaces and summary, but no
    // scene.
    const std::string shortfall = bake.Shortfall();
    if (!shortfall.empty()) {
        fprintf(stderr, "lumaren-bake: %s\n", shortfall.c_str());
        return 1;
    }
    return options.sceneFile.empty() ? 0 : ExportScene(options.sceneFile);
}

#include "bake.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/failure_echo.h"
#include "base/level_paths.h"
#include "base/log.h"
#include "build_progress.h"
#include "interchange/gltf_export.h"
#include "lightmap/bake_settings.h"
#include "lightmap/lightmap.h"
#include "lightmap/lightmap_build.h"
#include "lightmap/lightmap_file.h"
#include "lightmap/shadow_ray.h"
#include "lights/light_file_damage.h"
#include "output_paths.h"
#include "platform/clock.h"
#include "preview.h"
#include "quality_choice.h"
#include "surface_export.h"
#include "world/level_init.h"
#include "world/lights_init.h"

namespace {

bool CopyPath(char (&to)[kPathBytes], const std::string& from) {
    if (from.size() >= kPathBytes) return false;
    strcpy(to, from.c_str());
    return true;
}

uint32_t LightmapsStillDirty() {
    uint32_t dirty = 0;
    for (uint32_t i = 0; i < lightmapCount; ++i) dirty += lightmapDirty[i] != 0;
    return dirty;
}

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
    for (const std::string& warning : summary.warnings) {
        fprintf(stderr, "lumaren-bake: %s\n", warning.c_str());
    }
    printf("%s: %zu objects, %zu triangles, %zu images, %zu lights\n", sceneFile.c_str(),
           summary.objects, summary.triangles, summary.images, summary.lights);
    return 0;
}

}  // namespace

int RunBake(const BakeOptions& options) {
    if (!options.levelFile.empty()) {
        std::string problem;
        if (!SetLevelPathsFromFile(options.levelFile, problem)) {
            fprintf(stderr, "lumaren-bake: %s\n", problem.c_str());
            return 1;
        }
    } else if (!CopyPath(dataFolder, options.dataFolder) ||
               !CopyPath(levelName, options.levelName)) {
        fprintf(stderr, "lumaren-bake: data folder and level name must be shorter than %u bytes\n",
                kPathBytes);
        return 1;
    }
    // Nothing is written before the outputs and the level's bake settings prove usable.
    std::string problem;
    ChosenQuality quality;
    if (!CheckOutputPaths(options, problem) || !ChooseBakeQuality(options, quality, problem)) {
        fprintf(stderr, "lumaren-bake: %s\n", problem.c_str());
        return 1;
    }
    BakeSettings settings = options.settings;
    settings.quality = quality.quality;
    const uint32_t start = platform::MillisecondClock();

    LogInit("log.txt");
    if (!LevelInit(settings)) {
        LogCleanup();
        fprintf(stderr, "lumaren-bake: cannot load level %s from %s (see log.txt)\n", levelName,
                dataFolder);
        return 1;
    }
    LightsInit();
    // Baking without the lights of a file that did not read whole would replace every lightmap
    // with a picture of the wrong lights; nothing is written before it is mended.
    const std::string lightFile = std::string(dataFolder) + "/" + levelName + ".lit";
    const std::string damage = LightFileDamage(lightFile.c_str());
    if (!damage.empty()) {
        LogCleanup();
        fprintf(stderr, "lumaren-bake: %s %s; no lightmap was baked or written\n",
                lightFile.c_str(), damage.c_str());
        return 1;
    }
    LogChosenQuality(quality);

    BuildProgress progress(stderr, isatty(fileno(stderr)));
    // A lightmap that cannot be written is named on stderr too: log.txt may lie on the disk
    // that just filled up.
    const ScopedFailureEcho echo([&progress](const std::string& line) {
        progress.Finish();
        fprintf(stderr, "lumaren-bake: %s\n", line.c_str());
    });
    bool builtStatic = false;
    for (uint32_t flags : options.builds) {
        BuildLightmaps(flags, settings, [&](const BuildStep& step) { progress.Step(step); });
        builtStatic = builtStatic || (flags & kBuildStatic);
    }
    progress.Finish();
    LogMessage("%u cache hits, %u cache misses\n", cacheHits, cacheMisses);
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
    if (lightmapFilesFailed) {
        fprintf(stderr, "lumaren-bake: %u lightmap files could not be written (see log.txt)\n",
                lightmapFilesFailed);
        return 1;
    }
    if (builtStatic && LightmapsStillDirty()) {
        fprintf(stderr, "lumaren-bake: %u lightmaps could not be calculated (see log.txt)\n",
                LightmapsStillDirty());
        return 1;
    }
    return options.sceneFile.empty() ? 0 : ExportScene(options.sceneFile);
}

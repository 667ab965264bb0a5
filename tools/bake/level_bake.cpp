#include "level_bake.h"

#include <cstring>

#include "base/level_paths.h"
#include "base/log.h"
#include "lights/light_file_damage.h"
#include "output_paths.h"
#include "world/level_build.h"
#include "world/level_init.h"
#include "world/level_lightmaps.h"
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

}  // namespace

LevelBake::~LevelBake() {
    if (!loaded_) return;
    ReleaseLights();
    LevelCleanup();
}

bool LevelBake::Prepare(const BakeOptions& options, std::string& problem) {
    options_ = options;
    if (!options.levelFile.empty()) {
        if (!SetLevelPathsFromFile(options.levelFile, problem)) return false;
    } else if (!CopyPath(dataFolder, options.dataFolder) ||
               !CopyPath(levelName, options.levelName)) {
        problem = "data folder and level name must be shorter than " +
                  std::to_string(kPathBytes) + " bytes";
        return false;
    }
    return CheckOutputPaths(options, problem) && ChooseBakeQuality(options, quality_, problem);
}

bool LevelBake::Run(const BuildObserver& observer, const FailureEcho& echo,
                    std::string& problem) {
    BakeSettings settings = options_.settings;
    settings.quality = quality_.quality;
    loaded_ = true;  // LevelCleanup is safe after a LevelInit that failed
    if (!LevelInit(settings)) {
        problem = std::string("cannot load level ") + levelName + " from " + dataFolder + LogHint();
        return false;
    }
    LightsInit();
    // Baking without the lights of a file that did not read whole would replace every lightmap
    // with a picture of the wrong lights; nothing is written before it is mended.
    const std::string lightFile = std::string(dataFolder) + "/" + levelName + ".lit";
    const std::string damage = LightFileDamage(lightFile.c_str());
    if (!damage.empty()) {
        problem = lightFile + " " + damage + "; no lightmap was baked or written";
        return false;
    }
    LogChosenQuality(quality_);

    // A lightmap that cannot be written is named on the echo too: the log may lie on the disk
    // that just filled up.
    const ScopedFailureEcho echoed(echo);
    for (uint32_t flags : options_.builds) BuildLightmaps(flags, settings, observer);
    LogMessage("%u cache hits, %u cache misses\n", cacheHits, cacheMisses);
    return true;
}

std::string LevelBake::Shortfall() const {
    if (lightmapFilesFailed) {
        return std::to_string(lightmapFilesFailed) + " lightmap files could not be written" +
               LogHint();
    }
    bool builtStatic = false;
    for (uint32_t flags : options_.builds) builtStatic = builtStatic || (flags & kBuildStatic);
    if (builtStatic && LightmapsStillDirty()) {
        return std::to_string(LightmapsStillDirty()) + " lightmaps could not be calculated" +
               LogHint();
    }
    return {};
}

std::string LevelBake::LogHint() const {
    return logName_.empty() ? std::string() : " (see " + logName_ + ")";
}

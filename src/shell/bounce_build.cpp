/*
 * Carries a menu request for a bounce build over to the frame that runs it. The command only sets
 * a flag; RunFrame takes the flag and calls BuildWithBounceLight, which gathers the settings, logs
 * them and rebuilds between the start and stop of the busy signal.
 */
#include "shell/bounce_build.h"

#include <string>

#include "base/log.h"
#include "shell/busy_signal.h"
#include "world/bake_quality_text.h"
#include "world/bake_settings_file.h"
#include "world/level_build.h"
#include "world/level_lightmaps.h"

namespace {

bool requested = false;

// The options on one line: "bounces=1 bounce_scale=1 ...".
std::string OneLine(const BakeQuality& quality) {
    // pop_back needs text that is not empty; it removes the last character before the remaining
    // line breaks become spaces.
    std::string text = BakeQualityText(quality);
    text.pop_back();
    for (char& c : text) {
        if (c == '\n') c = ' ';
    }
    return text;
}

}  // namespace

void RequestBounceBuild() { requested = true; }

bool TakeBounceBuildRequest() {
    // Reading and clearing together makes several requests before a frame count as one build.
    // RunFrame asks only when no build key is pending, so a request that meets one waits for a
    // later frame.
    const bool taken = requested;
    requested = false;
    return taken;
}

BakeSettings BounceBuildSettings() {
    BakeSettings settings = EditorBakeSettings();
    // Only the quality part is replaced; the other settings stay the editor's.
    settings.quality = ReadBakeSettings();
    if (settings.quality.bounces == 0) {
        LogMessage("The bake settings ask for no bounces; this build bounces the light once\n");
        settings.quality.bounces = 1;
    }
    return settings;
}

void BuildWithBounceLight() {
    const BakeSettings settings = BounceBuildSettings();
    LogMessage("Build with bounce light: %s\n\n", OneLine(settings.quality).c_str());
    // Lightmaps built before hold direct light only.
    for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 1;
    StartBusySignal();
    BuildLightmaps(kBuildStatic | kBuildDynamic, settings);
    StopBusySignal();
}

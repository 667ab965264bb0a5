#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lightmap/bake_quality_options.h"
#include "lightmap/bake_quality_presets.h"
#include "lightmap/bake_settings.h"
#include "preview.h"

// What one run of lumaren-bake does.
struct BakeOptions {
    std::string levelFile;  // FOLDER/NAME.kq; empty: the level named by the two fields below
    std::string dataFolder = "data";
    std::string levelName = "demo";
    std::vector<uint32_t> builds;  // build flags in the order given; static and dynamic if none
    std::string exportFolder;      // empty: no surfaces are exported
    BakeSettings settings;         // threads, the plain bake, shadows, dynamic-lightmap filters
    // The quality options the command line gives, in the order of BakeQualityOptions(); their
    // values are in settings.quality. They override the level's bake settings file.
    std::array<bool, kBakeQualityOptionCount> qualityGiven{};
    // The --quality preset, nullptr when none is given. Its options give way to those the
    // command line gives one by one, and override the level's bake settings file.
    const BakeQualityPreset* preset = nullptr;
    bool noSettings = false;  // the level's bake settings file is not read
    std::string previewFile;  // empty: no preview is drawn
    std::string sceneFile;    // empty: no glTF scene is exported
    std::optional<PreviewCamera> previewCamera;  // none: where the editor starts
};

// Reads the command line. Returns -1 when the bake is to run, otherwise the exit code for a
// request for help (0) or a wrong command line (non-zero), whose message is already printed.
int ParseBakeOptions(int argc, char** argv, BakeOptions& options);

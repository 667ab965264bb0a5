#pragma once

#include <string>
#include <utility>

#include "bake_options.h"
#include "base/failure_echo.h"
#include "lightmap/lightmap_build.h"
#include "quality_choice.h"

// One bake of a level as lumaren-bake runs it, for every program that bakes a level file: the
// level's paths, the outputs and the level's bake settings checked before anything is written,
// then the level loaded as the editor's start does (level, then lights; the light file is only
// read) and the builds run, writing the static lightmaps' files into the level's folder.
// What it loaded is released with the object.
class LevelBake {
public:
    // `logName`: the log the caller keeps open for the bake, named in the problems it explains
    // ("... (see log.txt)"); empty when the bake keeps no log.
    explicit LevelBake(std::string logName) : logName_(std::move(logName)) {}
    ~LevelBake();
    LevelBake(const LevelBake&) = delete;
    LevelBake& operator=(const LevelBake&) = delete;

    // Sets the level's paths, checks the outputs (CheckOutputPaths) and chooses the quality
    // options (ChooseBakeQuality). Writes nothing. Returns false with `problem` in one line
    // when the level cannot be named or opened, an output cannot be written or the level's
    // bake settings file cannot be read.
    bool Prepare(const BakeOptions& options, std::string& problem);

    // After Prepare, with the log open: loads the level and its lights, logs the quality
    // options and runs the builds of the options in their order, then logs the shadow cache
    // counters. Every failure the builds meet goes to `echo` too; `observer` hears of each
    // step. Returns false with `problem` when the level cannot be loaded ("cannot load level
    // NAME from FOLDER (see LOG)") or its light file does not read whole; no lightmap is
    // written then.
    bool Run(const BuildObserver& observer, const FailureEcho& echo, std::string& problem);

    // After Run: what the builds could not do ("2 lightmap files could not be written (see
    // LOG)", "1 lightmaps could not be calculated (see LOG)"), empty when they did it all.
    std::string Shortfall() const;

private:
    std::string LogHint() const;

    const std::string logName_;
    BakeOptions options_;
    ChosenQuality quality_;
    bool loaded_ = false;
};

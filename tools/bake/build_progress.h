#pragma once

#include <cstdint>
#include <cstdio>

#include "lightmap/lightmap_build.h"

// Shows a build's progress on a stream: a bar redrawn in place on a terminal, otherwise one
// line per calculated lightmap or dynamic light. Counts what was calculated.
class BuildProgress {
public:
    BuildProgress(FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
    void Step(const BuildStep& step);
    // Ends a bar that is still on screen.
    void Finish();
    uint32_t lightmapsCalculated() const { return lightmaps_; }
    uint32_t dynamicLightsCalculated() const { return dynamicLights_; }

private:
    FILE* stream_;
    bool terminal_;
    bool barShown_ = false;
    uint32_t lightmaps_ = 0;
    uint32_t dynamicLights_ = 0;
};

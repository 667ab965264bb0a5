#pragma once

#include <cstdint>
#include <functional>

#include "lightmap/bake_settings.h"

// Build flags: which halves of a build run.
constexpr uint32_t kBuildStatic = 1;
constexpr uint32_t kBuildDynamic = 2;

// One calculated lightmap (index into lightmaps) or dynamic light (position in the light
// list, from 0), with how many of its half are done so far and how many there are.
struct BuildStep {
    bool dynamic;
    uint32_t index;
    uint32_t done;
    uint32_t total;
};
using BuildObserver = std::function<void(const BuildStep&)>;

// Recalculates every dirty static lightmap (flag 1), every dynamic light whose dynamic
// lightmaps are dirty (flag 2), or both, and logs how long each half took. A calculation that
// fails keeps its dirty mark for the next build; dynamic lights whose targets failed are left
// out. The observer, when given, hears of each step as it finishes.
void BuildLightmaps(uint32_t flags, const BuildObserver& observer = {});

// The same, run as `settings` say (the one above runs as the editor's builds do).
void BuildLightmaps(uint32_t flags, const BakeSettings& settings,
                    const BuildObserver& observer = {});

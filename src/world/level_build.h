#pragma once

#include <cstdint>

#include "lightmap/bake_settings.h"
#include "lightmap/lightmap_build.h"
#include "lights/light.h"

// The editor's builds of the loaded level. Each locks the surfaces its lightmaps go into,
// bakes (BakeLightmaps) with the level's shadow cache and counters, then logs, converts the
// colours into the surfaces' 16-bit pixels, unlocks them, writes the static lightmaps' BMP
// files into the data folder and clears the dirty marks of what it calculated, lightmap by
// lightmap in the order the bake made them.

// Recalculates every dirty static lightmap (flag 1), every dynamic light whose dynamic
// lightmaps are dirty (flag 2), or both, and logs how long each half took. A calculation that
// fails keeps its dirty mark for the next build; dynamic lights whose targets failed are left
// out. The observer, when given, hears of each step as it finishes.
void BuildLightmaps(uint32_t flags, const BuildObserver& observer = {});

// The same, run as `settings` say (the one above runs as the editor's builds do).
void BuildLightmaps(uint32_t flags, const BakeSettings& settings,
                    const BuildObserver& observer = {});

// One static lightmap as a build calculates it, dirty or not; its dirty mark is left alone.
// The blurred colours go into the lightmap's texture surface, the unblurred ones over its BMP
// file. Returns 0 when the surface cannot be locked or does not fit the lightmap, or memory is
// short; nothing is changed then.
int CalculateLightmap(uint32_t lightmapIndex);

// The dynamic lightmaps of one dynamic light as a build calculates them, into its slots'
// surfaces; dlmDirty is left alone. Slots left without a surface by a failed target build are
// skipped. Returns 0 when a slot's surface cannot be locked or does not fit, or memory is
// short; the other slots are done.
int CalculateDynamicLightmap(const Light& light);

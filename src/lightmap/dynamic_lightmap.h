#pragma once

#include <cstdint>

#include "lightmap/bake_settings.h"
#include "lightmap/shadow_index.h"
#include "lights/light.h"

// The editor's switches of the filters applied to dynamic lightmaps after lighting, both 1 at
// start: the 3 x 3 blur, and the fill of uncovered texels from their neighbours.
extern uint32_t dlmBlur;
extern uint32_t dlmFill;

// Calculates the dynamic lightmaps of one dynamic light: per slot, this light alone on black
// covered texels, EmptyMarker on uncovered ones, the chosen filters, into the slot's surface.
// Slots left without a surface by a failed target build are skipped. Returns 0 when a slot's
// surface cannot be locked or does not fit, or memory is short; the other slots are done.
int CalculateDynamicLightmap(const Light& light);

// The same, run as `settings` say, with the shadow rays searched through `shadowIndex` when
// given (the one above runs as the editor's builds do, without an index).
int CalculateDynamicLightmap(const Light& light, const BakeSettings& settings,
                             const ShadowIndex* shadowIndex);

#pragma once

#include <cstdint>
#include <functional>

#include "lightmap/bake_settings.h"
#include "lightmap/shadow_ray.h"

// Lights one item (a texel) with the shadow state it is to use; it must set every output of
// the item from scratch, so that lighting it again replaces what an earlier attempt left.
using ItemLighter = std::function<void(uint32_t item, ShadowState& shadows)>;

// Lights items 0 to count - 1 with the results of lighting them one after the other with the
// cache and counters of `shadows`, which end as that would leave them, but on the threads of
// `settings`, casting rays only when they say so and blocking them with the sides of a face they
// say, through `index` when given. The cache is all
// that carries from one item to the next, so each thread lights a run of items from an empty
// cache, noting the cache before each item; afterwards, run by run, the items are lit again
// with the true cache until it equals the noted one, and the rest of the run stands as it is.
void LightInShadowOrder(uint32_t count, const BakeSettings& settings, const ShadowIndex* index,
                        ShadowState& shadows, const ItemLighter& light);

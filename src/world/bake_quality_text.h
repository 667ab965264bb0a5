#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lightmap/bake_quality_options.h"
#include "lightmap/bake_settings.h"

// The bake's quality options as text: one "key=value" line each, in the order of
// BakeQualityOptions(), as the level's bake settings file keeps them; an option named only
// when set is left out at its default.
//
//     bounces=2
//     bounce_scale=0.75
//     shadow_samples=16
//     ao_distance=32
//     texel_samples=4
//     two_sided_shadows=1
//
// Decimal values are written in the shortest form without an exponent that reads back to the
// same float.

std::string BakeQualityText(const BakeQuality& quality);

// Reads the text into `quality`. Empty lines and lines starting with '#' are skipped; an
// option the text leaves out keeps its default. On the first line that is not a known key
// with a value it may take, or a key given twice, returns false with `problem` naming the
// line ("line 3: bounces must be a whole number from 0 to 8") and leaves `quality` alone.
// `given`, when there, is told which options the text sets, in the order of the table.
using BakeQualityKeys = std::array<bool, kBakeQualityOptionCount>;
bool ParseBakeQuality(std::string_view text, BakeQuality& quality, std::string& problem,
                      BakeQualityKeys* given = nullptr);

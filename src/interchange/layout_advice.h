#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "unwrap/unwrap.h"

namespace interchange {

// Charts covering fewer texels than this on average are too small to show light and shade
// across them, and the padding kept around each fills most of the pages.
constexpr double kFewestTexelsPerChart = 16;
// The average a suggested texel size aims at: four times the least, for charts that cover a
// little less than their area.
constexpr double kSuggestedTexelsPerChart = 64;

// One line when the unwrapped layout of the mesh (x, y, z per vertex, three indices per
// triangle) is too coarse for it: its charts cover fewer than kFewestTexelsPerChart texels on
// average. The line gives the figures and a --texel-size at which the charts' area would
// cover kSuggestedTexelsPerChart texels each on average.
std::optional<std::string> CoarseLayoutNote(std::span<const float> positions,
                                            std::span<const uint32_t> indices,
                                            const unwrap::UnwrapResult& layout);

}  // namespace interchange

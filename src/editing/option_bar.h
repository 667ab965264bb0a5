#pragma once

#include <cstdint>

#include "lightmap/bake_quality_options.h"

// Where a bake option's value sits on its dialog bar (BakeQualityOption::bar), and back. The
// first span's steps are counted from 0, so on a bar of steps of one the position is the
// value itself: the bounces bar runs from 0 to 8, the shadow samples bar from 1 to 256.
int32_t BarMinimum(const BakeQualityOption& option);
int32_t BarMaximum(const BakeQualityOption& option);
// The nearest position to the value, within the bar's ends.
int32_t BarPosition(const BakeQualityOption& option, float value);
// The value at a position within the bar's ends.
float BarValue(const BakeQualityOption& option, int32_t position);

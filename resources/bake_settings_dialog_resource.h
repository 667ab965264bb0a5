#pragma once

#include <cstdint>

#include "platform/dialog_template.h"

// Dialog 121: the quality options of "Build with bounce light", each a bar with its value
// beside it, with OK and Cancel buttons.
constexpr uint32_t kBakeSettingsDialogId = 121;

constexpr uint32_t kBouncesBar = 1101;
constexpr uint32_t kBounceScaleBar = 1102;
constexpr uint32_t kShadowSamplesBar = 1103;
constexpr uint32_t kAoDistanceBar = 1104;
constexpr uint32_t kTexelSamplesBar = 1105;
constexpr uint32_t kBouncesValue = 1111;
constexpr uint32_t kBounceScaleValue = 1112;
constexpr uint32_t kShadowSamplesValue = 1113;
constexpr uint32_t kAoDistanceValue = 1114;
constexpr uint32_t kTexelSamplesValue = 1115;

const platform::DialogTemplate& BakeSettingsDialogTemplate();

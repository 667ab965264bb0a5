#pragma once

#include <cstdint>

#include "platform/dialog_template.h"

// Dialog 116: the selected light's colour, range, radius, falloff and shadows, a spot light's
// cone angles beside the falloff and a sun's disc under them, and an OK button.
constexpr uint32_t kLightDialogId = 116;

constexpr uint32_t kPickColorButton = 1011;
constexpr uint32_t kRangeScrollBar = 1013;
constexpr uint32_t kRadiusScrollBar = 1014;
constexpr uint32_t kNoFalloffRadio = 1018;
constexpr uint32_t kLinearFalloffRadio = 1019;
constexpr uint32_t kQuadraticFalloffRadio = 1020;
constexpr uint32_t kCastShadowsCheckBox = 1021;
constexpr uint32_t kSpotInnerScrollBar = 1022;
constexpr uint32_t kSpotOuterScrollBar = 1023;
constexpr uint32_t kSunDiameterScrollBar = 1024;

const platform::DialogTemplate& LightDialogTemplate();

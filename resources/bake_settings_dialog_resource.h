#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog_template.h"

// Dialog 121: the quality options of "Build with bounce light", each a bar with its value
// beside it, with OK and Cancel buttons.
constexpr uint32_t kBakeSettingsDialogId = 121;

// Row i of the dialog holds the bar kFirstOptionBar + i and the value kFirstOptionValue + i.
constexpr uint32_t kFirstOptionBar = 1101;
constexpr uint32_t kFirstOptionValue = 1111;
constexpr uint32_t kBouncesBar = kFirstOptionBar;
constexpr uint32_t kBounceScaleBar = kFirstOptionBar + 1;
constexpr uint32_t kBounceRaysBar = kFirstOptionBar + 2;
constexpr uint32_t kShadowSamplesBar = kFirstOptionBar + 3;
constexpr uint32_t kAoDistanceBar = kFirstOptionBar + 4;
constexpr uint32_t kAoRaysBar = kFirstOptionBar + 5;
constexpr uint32_t kTexelSamplesBar = kFirstOptionBar + 6;
constexpr uint32_t kTwoSidedShadowsBar = kFirstOptionBar + 7;
constexpr uint32_t kBouncesValue = kFirstOptionValue;
constexpr uint32_t kBounceScaleValue = kFirstOptionValue + 1;
constexpr uint32_t kBounceRaysValue = kFirstOptionValue + 2;
constexpr uint32_t kShadowSamplesValue = kFirstOptionValue + 3;
constexpr uint32_t kAoDistanceValue = kFirstOptionValue + 4;
constexpr uint32_t kAoRaysValue = kFirstOptionValue + 5;
constexpr uint32_t kTexelSamplesValue = kFirstOptionValue + 6;
constexpr uint32_t kTwoSidedShadowsValue = kFirstOptionValue + 7;
// Rows beyond this would take the values' identifiers.
constexpr uint32_t kMostOptionRows = kFirstOptionValue - kFirstOptionBar;

// The dialog with a row for each label, in order: the label, its bar and its value, in a frame
// above the buttons, which move down as rows are added.
platform::DialogTemplate BakeSettingsDialogLayout(const std::vector<const char*>& labels);

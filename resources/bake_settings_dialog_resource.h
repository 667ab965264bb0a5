#pragma once

#include <cstdint>
#include <vector>

#include "platform/dialog_template.h"

// Dialog 121: the quality options of "Build with bounce light", each a bar (a button that picks
// a colour, for a colour) with its value beside it, with OK and Cancel buttons.
constexpr uint32_t kBakeSettingsDialogId = 121;

// Row i of the dialog holds the bar (or button) kFirstOptionBar + i and the value
// kFirstOptionValue + i.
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
constexpr uint32_t kSkyZenithButton = kFirstOptionBar + 8;
constexpr uint32_t kSkyHorizonButton = kFirstOptionBar + 9;
constexpr uint32_t kBouncesValue = kFirstOptionValue;
constexpr uint32_t kBounceScaleValue = kFirstOptionValue + 1;
constexpr uint32_t kBounceRaysValue = kFirstOptionValue + 2;
constexpr uint32_t kShadowSamplesValue = kFirstOptionValue + 3;
constexpr uint32_t kAoDistanceValue = kFirstOptionValue + 4;
constexpr uint32_t kAoRaysValue = kFirstOptionValue + 5;
constexpr uint32_t kTexelSamplesValue = kFirstOptionValue + 6;
constexpr uint32_t kTwoSidedShadowsValue = kFirstOptionValue + 7;
constexpr uint32_t kSkyZenithValue = kFirstOptionValue + 8;
constexpr uint32_t kSkyHorizonValue = kFirstOptionValue + 9;
// Rows beyond this would take the values' identifiers.
constexpr uint32_t kMostOptionRows = kFirstOptionValue - kFirstOptionBar;

// A row of the dialog: its label, and whether it picks a colour with a button rather than
// setting a number with a bar.
struct BakeSettingsRow {
    const char* label;
    bool colour;
};

// The dialog with a row for each of `rows`, in order: the label, its bar or button and its
// value, in a frame above the OK and Cancel buttons, which move down as rows are added.
platform::DialogTemplate BakeSettingsDialogLayout(const std::vector<BakeSettingsRow>& rows);

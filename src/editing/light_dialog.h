#pragma once

#include <cstdint>

#include "platform/dialog_template.h"

// The procedure of the light properties dialog. Every edit goes into the selected light at
// once; colour, radius, falloff, shadow, spot cone and sun disc edits mark it for
// recalculation (a sun's range, radius and falloff controls are disabled and change nothing).
// OK ends the dialog with 1 when the range changed while it was open, else 0; nothing else
// closes it.
int64_t LightPropertiesDialog(platform::Dialog& dialog, uint32_t message, uint64_t wParam,
                              int64_t lParam);

// Runs the dialog over the main window for the selected light; returns its result.
int64_t RunLightPropertiesDialog();

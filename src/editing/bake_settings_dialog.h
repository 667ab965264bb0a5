#pragma once

#include <cstdint>

#include "lightmap/bake_settings.h"
#include "platform/dialog_template.h"

// The procedure of the bake settings dialog over `BakeSettingsBeingEdited()`: each bar sets
// its option at once and shows the value beside it. OK ends the dialog with 1, Cancel, Escape
// and the close box with 0.
int64_t BakeSettingsDialog(platform::Dialog& dialog, uint32_t message, uint64_t wParam,
                           int64_t lParam);

// The dialog's template: a row for each option of BakeQualityOptions(), in order, labelled as
// the option's bar is.
const platform::DialogTemplate& BakeSettingsDialogTemplate();

// The options the open dialog shows and edits.
BakeQuality& BakeSettingsBeingEdited();

// Runs the dialog over the main window on the level's bake settings file; OK writes the file.
// Returns the dialog's result.
int64_t RunBakeSettingsDialog();

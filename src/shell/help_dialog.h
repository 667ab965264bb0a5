#pragma once

#include <cstdint>

#include "platform/dialog_template.h"

// Only OK (or Enter, OK being the default button) closes the help dialog.
int64_t HelpDialogProc(platform::Dialog& dialog, uint32_t message, uint64_t wParam, int64_t lParam);

// Shows dialog 120 over the main window and returns when it is closed.
void ShowHelpDialog();

/*
 * Runs the help dialog. Its procedure answers 1 to initialisation and to OK, which ends the dialog
 * with result 0, and answers 0 to everything else.
 */
#include "shell/help_dialog.h"

#include "graphics/device_context.h"
#include "platform/window_messages.h"
#include "resources/help_dialog_resource.h"

int64_t HelpDialogProc(platform::Dialog& dialog, uint32_t message, uint64_t wParam, int64_t) {
    if (message == platform::WM_INITDIALOG) return 1;
    if (message == platform::WM_COMMAND && platform::LowWord(wParam) == platform::IDOK) {
        dialog.End(0);
        return 1;
    }
    return 0;
}

void ShowHelpDialog() {
    deviceContext.window->RunDialog(HelpDialogTemplate(), HelpDialogProc);
}

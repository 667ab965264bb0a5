/*
 * Builds the bake settings dialog from a list of rows, so its height follows their number. The
 * sizes are worked out first, then the controls are added from top to bottom: frame, rows,
 * buttons. A row's control ids are its index added to two bases, which ties a control to its
 * option, so the order of the list matters.
 */
#include "resources/bake_settings_dialog_resource.h"

using platform::ControlKind;
using platform::IDC_STATIC;

namespace {

constexpr int kFirstRowTop = 22;
constexpr int kRowPitch = 18;

}  // namespace

platform::DialogTemplate BakeSettingsDialogLayout(const std::vector<BakeSettingsRow>& rowList) {
    const int rows = static_cast<int>(rowList.size());
    // Three rows give a frame 74 high, ending at 81, buttons at 90 and a dialog 111 high. An empty
    // list leaves a frame of 20.
    const int frameHeight = kFirstRowTop + kRowPitch * rows - 2;
    const int buttonsTop = 7 + frameHeight + 9;
    // The close box and Escape cancel, as the Cancel button does.
    platform::DialogTemplate dialog = {
        "Bake Settings", "MS Sans Serif", 8, 228, buttonsTop + 21, true, {}};
    dialog.controls.push_back(
        {ControlKind::GroupBox, IDC_STATIC, 7, 7, 214, frameHeight, "Build with bounce light"});
    for (int row = 0; row < rows; ++row) {
        const int top = kFirstRowTop + kRowPitch * row;
        const uint32_t offset = static_cast<uint32_t>(row);
        const BakeSettingsRow& line = rowList[offset];
        dialog.controls.push_back(
            {ControlKind::StaticText, IDC_STATIC, 15, top + 1, 66, 8, line.label});
        // Button and scroll bar share one id base, so the row is found the same way for both.
        if (line.colour) {
            // A colour's "R,G,B" takes more room than a number.
            dialog.controls.push_back(
                {ControlKind::PushButton, kFirstOptionBar + offset, 85, top - 1, 46, 13, "Pick..."});
            dialog.controls.push_back(
                {ControlKind::StaticText, kFirstOptionValue + offset, 137, top + 1, 80, 8, ""});
        } else {
            dialog.controls.push_back(
                {ControlKind::HorizontalScrollBar, kFirstOptionBar + offset, 85, top, 100, 11, ""});
            dialog.controls.push_back(
                {ControlKind::StaticText, kFirstOptionValue + offset, 191, top + 1, 26, 8, ""});
        }
    }
    // The two buttons span 59 to 169, centred in the width of 228.
    dialog.controls.push_back(
        {ControlKind::DefaultPushButton, platform::IDOK, 59, buttonsTop, 50, 14, "OK"});
    dialog.controls.push_back(
        {ControlKind::PushButton, platform::IDCANCEL, 119, buttonsTop, 50, 14, "Cancel"});
    return dialog;
}

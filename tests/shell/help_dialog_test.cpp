/*
 * Checks the help dialog in two halves. The procedure is driven by hand with messages and a
 * RecordingDialog, whose results list shows whether and with what value the dialog was ended. The
 * template is compared as data with a literal list of kinds and texts, while its layout is held to
 * rules on order and bounds instead of exact positions.
 */
#include "shell/help_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/window_messages.h"
#include "resources/help_dialog_resource.h"
#include "support/recording_dialog.h"

namespace {

TEST(HelpDialogProc, OnlyOkEndsTheDialog) {
    RecordingDialog dialog;
    EXPECT_EQ(HelpDialogProc(dialog, platform::WM_INITDIALOG, 0, 0), 1);
    EXPECT_EQ(HelpDialogProc(dialog, platform::WM_COMMAND, platform::IDCANCEL, 0), 0);
    // The wParam is IDOK here too, so this fails if only the identifier is compared and the
    // message is not.
    EXPECT_EQ(HelpDialogProc(dialog, platform::WM_KEYDOWN, platform::IDOK, 0), 0);
    EXPECT_TRUE(dialog.results.empty());
    // The identifier is the low word; the high word carries the notification.
    EXPECT_EQ(HelpDialogProc(dialog, platform::WM_COMMAND, 0x00000001u, 0), 1);
    EXPECT_EQ(dialog.results, std::vector<int64_t>{0});
}

TEST(HelpDialogResource, CaptionSizeAndTextsTopToBottom) {
    const platform::DialogTemplate& help = HelpDialogTemplate();
    EXPECT_STREQ(help.caption, "Help");
    EXPECT_STREQ(help.fontName, "MS Sans Serif");
    EXPECT_EQ(help.fontPointSize, 8);
    EXPECT_EQ(help.width, 186);
    EXPECT_EQ(help.height, 263);
    using platform::ControlKind;
    const std::pair<ControlKind, std::string> expected[] = {
        {ControlKind::GroupBox, "Move camera"},
        {ControlKind::StaticText, "A - move forward\nZ - move backwards\nArrow keys - rotate"},
        {ControlKind::GroupBox, "Move selected light"},
        {ControlKind::StaticText,
         "Numpad 8 - move light up\nNumpad 2- move light down\nNumpad 4 - move light left\n"
         "Numpad 6 - move light right\nNumpad 7 - move light away from camera\n"
         "Numpad 1 - move light towards camera"},
        {ControlKind::GroupBox, "Selecting lights"},
        {ControlKind::StaticText,
         "To select a light, position the camera so that the light is in view. Then hold down "
         "the left mouse button and drag the cursor across the light."},
        {ControlKind::DefaultPushButton, "OK"},
    };
    // The loop indexes expected with i, so unequal counts must stop the test here.
    ASSERT_EQ(help.controls.size(), std::size(expected));
    // Starting at -1 lets a first control with y 0 pass; equal tops also pass, so neighbours may
    // share a row.
    int lastTop = -1;
    for (size_t i = 0; i < help.controls.size(); ++i) {
        const platform::DialogControl& control = help.controls[i];
        EXPECT_EQ(control.kind, expected[i].first) << i;
        EXPECT_EQ(control.text, expected[i].second) << i;
        EXPECT_GE(control.y, lastTop) << i;
        EXPECT_LE(control.x + control.width, help.width) << i;
        EXPECT_LE(control.y + control.height, help.height) << i;
        lastTop = control.y;
    }
    EXPECT_EQ(help.controls.back().id, platform::IDOK);
}

}  // namespace

/*
 * Describes the help dialog as one constant template, built on the first call and returned by
 * reference from then on. Each group box is followed by the static text that fills it, and a
 * default OK button closes the list.
 */
#include "resources/help_dialog_resource.h"

using platform::ControlKind;

const platform::DialogTemplate& HelpDialogTemplate() {
    // Each text sits 8 units right of and 12 below its box, 16 narrower and 18 shorter: the box 7,
    // 7, 172, 46 holds the text 15, 19, 156, 28. Keep these offsets when a box grows. OK is
    // centred: 68 + 50 / 2 = 93, half of 186.
    static const platform::DialogTemplate dialog = {
        "Help",
        "MS Sans Serif",
        8,
        186,
        263,
        true,
        {
            {ControlKind::GroupBox, 0, 7, 7, 172, 46, "Move camera"},
            {ControlKind::StaticText, 0, 15, 19, 156, 28,
             "A - move forward\nZ - move backwards\nArrow keys - rotate"},
            {ControlKind::GroupBox, 0, 7, 59, 172, 70, "Move selected light"},
            {ControlKind::StaticText, 0, 15, 71, 156, 52,
             "Numpad 8 - move light up\nNumpad 2- move light down\nNumpad 4 - move light "
             "left\nNumpad 6 - move light right\nNumpad 7 - move light away from "
             "camera\nNumpad 1 - move light towards camera"},
            {ControlKind::GroupBox, 0, 7, 135, 172, 86, "Selecting lights"},
            {ControlKind::StaticText, 0, 15, 147, 156, 68,
             "To select a light, position the camera so that the light is in view. Then hold "
             "down the left mouse button and drag the cursor across the light."},
            {ControlKind::DefaultPushButton, platform::IDOK, 68, 239, 50, 14, "OK"},
        }};
    return dialog;
}

/*
 * Supplies the fixed layout of the light properties dialog as one table of controls. Captions and
 * the frame share IDC_STATIC, while each control that the dialog procedure reads or sets has an
 * identifier of its own.
 */
#include "resources/light_dialog_resource.h"

using platform::ControlKind;
using platform::IDC_STATIC;

// The table is built on the first call and kept for the rest of the run, so the returned reference
// stays valid. Every control but OK has to fit the frame, which spans 7 to 221 across and 7 to 171
// down: the lowest bar starts at 155 and is 11 high, so it ends at 166. OK runs from 188 to 202,
// under the frame and inside the height of 209.
const platform::DialogTemplate& LightDialogTemplate() {
    // No system menu: OK is the only way out.
    static const platform::DialogTemplate dialog = {
        "Lumaren",
        "MS Sans Serif",
        8,
        228,
        209,
        false,
        {
            {ControlKind::GroupBox, IDC_STATIC, 7, 7, 214, 164, "Attributes for selected light"},
            {ControlKind::PushButton, kPickColorButton, 29, 26, 162, 14, "Pick Color"},
            {ControlKind::StaticText, IDC_STATIC, 19, 54, 36, 8, "Light range"},
            {ControlKind::HorizontalScrollBar, kRangeScrollBar, 73, 53, 122, 11, ""},
            {ControlKind::StaticText, IDC_STATIC, 19, 70, 40, 8, "Light radius"},
            {ControlKind::HorizontalScrollBar, kRadiusScrollBar, 73, 69, 122, 11, ""},
            {ControlKind::AutoRadioButtonTextLeft, kNoFalloffRadio, 100, 95, 44, 10, "No falloff"},
            {ControlKind::AutoRadioButtonTextLeft, kLinearFalloffRadio, 90, 108, 54, 10,
             "Linear falloff"},
            {ControlKind::AutoRadioButtonTextLeft, kQuadraticFalloffRadio, 82, 121, 61, 10,
             "Qadratic falloff"},
            {ControlKind::AutoCheckBoxTextLeft, kCastShadowsCheckBox, 83, 147, 60, 10,
             "Cast shadows"},
            {ControlKind::StaticText, IDC_STATIC, 152, 95, 60, 8, "Spot inner angle"},
            {ControlKind::HorizontalScrollBar, kSpotInnerScrollBar, 152, 105, 60, 11, ""},
            {ControlKind::StaticText, IDC_STATIC, 152, 121, 60, 8, "Spot outer angle"},
            {ControlKind::HorizontalScrollBar, kSpotOuterScrollBar, 152, 131, 60, 11, ""},
            {ControlKind::StaticText, IDC_STATIC, 152, 145, 60, 8, "Sun diameter"},
            {ControlKind::HorizontalScrollBar, kSunDiameterScrollBar, 152, 155, 60, 11, ""},
            {ControlKind::DefaultPushButton, platform::IDOK, 87, 188, 50, 14, "OK"},
        }};
    return dialog;
}

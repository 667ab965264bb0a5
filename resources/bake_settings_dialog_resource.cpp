#include "resources/bake_settings_dialog_resource.h"

using platform::ControlKind;
using platform::IDC_STATIC;

const platform::DialogTemplate& BakeSettingsDialogTemplate() {
    // The close box and Escape cancel, as the Cancel button does.
    static const platform::DialogTemplate dialog = {
        "Bake Settings",
        "MS Sans Serif",
        8,
        228,
        147,
        true,
        {
            {ControlKind::GroupBox, IDC_STATIC, 7, 7, 214, 110, "Build with bounce light"},
            {ControlKind::StaticText, IDC_STATIC, 15, 23, 56, 8, "Bounces"},
            {ControlKind::HorizontalScrollBar, kBouncesBar, 75, 22, 110, 11, ""},
            {ControlKind::StaticText, kBouncesValue, 191, 23, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 41, 56, 8, "Bounce scale"},
            {ControlKind::HorizontalScrollBar, kBounceScaleBar, 75, 40, 110, 11, ""},
            {ControlKind::StaticText, kBounceScaleValue, 191, 41, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 59, 56, 8, "Shadow samples"},
            {ControlKind::HorizontalScrollBar, kShadowSamplesBar, 75, 58, 110, 11, ""},
            {ControlKind::StaticText, kShadowSamplesValue, 191, 59, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 77, 56, 8, "AO distance"},
            {ControlKind::HorizontalScrollBar, kAoDistanceBar, 75, 76, 110, 11, ""},
            {ControlKind::StaticText, kAoDistanceValue, 191, 77, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 95, 56, 8, "Texel samples"},
            {ControlKind::HorizontalScrollBar, kTexelSamplesBar, 75, 94, 110, 11, ""},
            {ControlKind::StaticText, kTexelSamplesValue, 191, 95, 26, 8, ""},
            {ControlKind::DefaultPushButton, platform::IDOK, 59, 126, 50, 14, "OK"},
            {ControlKind::PushButton, platform::IDCANCEL, 119, 126, 50, 14, "Cancel"},
        }};
    return dialog;
}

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
            {ControlKind::StaticText, IDC_STATIC, 15, 23, 66, 8, "Bounces"},
            {ControlKind::HorizontalScrollBar, kBouncesBar, 85, 22, 100, 11, ""},
            {ControlKind::StaticText, kBouncesValue, 191, 23, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 41, 66, 8, "Bounce scale"},
            {ControlKind::HorizontalScrollBar, kBounceScaleBar, 85, 40, 100, 11, ""},
            {ControlKind::StaticText, kBounceScaleValue, 191, 41, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 59, 66, 8, "Shadow samples"},
            {ControlKind::HorizontalScrollBar, kShadowSamplesBar, 85, 58, 100, 11, ""},
            {ControlKind::StaticText, kShadowSamplesValue, 191, 59, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 77, 66, 8, "AO distance"},
            {ControlKind::HorizontalScrollBar, kAoDistanceBar, 85, 76, 100, 11, ""},
            {ControlKind::StaticText, kAoDistanceValue, 191, 77, 26, 8, ""},
            {ControlKind::StaticText, IDC_STATIC, 15, 95, 66, 8, "Texel samples"},
            {ControlKind::HorizontalScrollBar, kTexelSamplesBar, 85, 94, 100, 11, ""},
            {ControlKind::StaticText, kTexelSamplesValue, 191, 95, 26, 8, ""},
            {ControlKind::DefaultPushButton, platform::IDOK, 59, 126, 50, 14, "OK"},
            {ControlKind::PushButton, platform::IDCANCEL, 119, 126, 50, 14, "Cancel"},
        }};
    return dialog;
}

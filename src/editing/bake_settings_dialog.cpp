/*
 * Edits the bake quality options in a dialog generated from the option table.
 * RunBakeSettingsDialog loads the settings into a working copy, the dialog procedure changes that
 * copy as bars move and colours are picked, and OK writes it back. A row's number is also its
 * option's index and gives the identifiers of its controls, so the template and the handlers must
 * go through the options in the same order. The working copy and bar positions are shared by the
 * whole file, which allows one open dialog at a time.
 */
#include "editing/bake_settings_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editing/option_bar.h"
#include "editing/scroll_position.h"
#include "graphics/device_context.h"
#include "platform/color_choice.h"
#include "platform/window_messages.h"
#include "resources/bake_settings_dialog_resource.h"
#include "world/bake_quality_text.h"
#include "world/bake_settings_file.h"

namespace {

// Bars start at 1101 and values at 1111, which leaves ten rows. An eleventh bar would get 1111,
// the value of row 0.
static_assert(kBakeQualityOptionCount <= kMostOptionRows);
constexpr int32_t kLineStep = 1;

// The dialog's state while it is open.
BakeQuality edited;
// Bar positions by row, set when the dialog opens. Rows that pick a colour don't use theirs.
int32_t positions[kBakeQualityOptionCount];

const BakeQualityOption& OptionOfRow(size_t row) {
    return BakeQualityOptions()[row];
}
uint32_t BarOfRow(size_t row) {
    return kFirstOptionBar + static_cast<uint32_t>(row);
}

void ShowValue(platform::Dialog& dialog, size_t row) {
    dialog.SetText(kFirstOptionValue + static_cast<uint32_t>(row),
                   OptionValueText(edited, OptionOfRow(row)).c_str());
}

// Fills every row from the working copy, which must be loaded by then. The copy itself isn't
// changed, so a value lying between two bar positions survives until its bar is scrolled.
void InitDialog(platform::Dialog& dialog) {
    for (size_t row = 0; row < kBakeQualityOptionCount; ++row) {
        const BakeQualityOption& option = OptionOfRow(row);
        if (option.colour) {
            ShowValue(dialog, row);
            continue;
        }
        dialog.EnableScrollBar(BarOfRow(row));
        dialog.SetScrollRange(BarOfRow(row), BarMinimum(option), BarMaximum(option));
        // The position is kept here because line and page steps are counted from it.
        positions[row] = BarPosition(option, OptionValue(edited, option));
        dialog.SetScrollPos(BarOfRow(row), positions[row]);
        ShowValue(dialog, row);
    }
}

// Returns 0 for a bar that is not the dialog's.
int64_t Scroll(platform::Dialog& dialog, uint32_t id, uint32_t code, uint32_t thumb) {
    for (size_t row = 0; row < kBakeQualityOptionCount; ++row) {
        const BakeQualityOption& option = OptionOfRow(row);
        if (BarOfRow(row) != id || option.colour) continue;
        // The range and the page step come from the option, so each bar moves at its own pace.
        positions[row] = ScrolledPosition(positions[row], code, thumb, BarMinimum(option),
                                          BarMaximum(option), kLineStep, option.bar.pageStep);
        dialog.SetScrollPos(id, positions[row]);
        const float value = BarValue(option, positions[row]);
        // Skips the update when the bar didn't move the value, as when it is pushed against its
        // end.
        if (value != OptionValue(edited, option)) {
            SetOptionValue(edited, option, value);
            ShowValue(dialog, row);
        }
        return 1;
    }
    return 0;
}

// A colour channel as the colour chooser takes it: the nearest whole number within 0 to 255.
uint8_t ChooserChannel(float value) {
    // Clamping comes before the cast, which would wrap a larger number: 300 becomes 255, and 127.5
    // rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

// The colour chooser, opened at the colour of the row's option; a colour picked sets it.
// Returns 0 for a control that is not a colour's button.
int64_t PickColour(platform::Dialog& dialog, uint32_t id) {
    for (size_t row = 0; row < kBakeQualityOptionCount; ++row) {
        const BakeQualityOption& option = OptionOfRow(row);
        if (BarOfRow(row) != id || !option.colour) continue;
        // A reference into the working copy, so the assignments below edit the settings directly.
        std::array<float, 3>& colour = edited.*option.colour;
        uint32_t customColors[platform::kCustomColorCount] = {};
        platform::ColorChoice choice{};
        choice.rgbResult = platform::ColorRef(ChooserChannel(colour[0]),
                                              ChooserChannel(colour[1]), ChooserChannel(colour[2]));
        choice.customColors = customColors;
        choice.flags = platform::CC_RGBINIT | platform::CC_FULLOPEN | platform::CC_ANYCOLOR;
        // A cancelled chooser leaves the colour exactly as it was, including any fraction or
        // excess that ChooserChannel dropped for display.
        if (deviceContext.window->ChooseColor(choice)) {
            for (int c = 0; c < 3; ++c) {
                // Red is in the lowest byte, then green, then blue: 0x204080 gives 128, 64 and 32.
                colour[c] = static_cast<float>((choice.rgbResult >> (8 * c)) & 0xFF);
            }
            ShowValue(dialog, row);
        }
        return 1;
    }
    return 0;
}

}  // namespace

const platform::DialogTemplate& BakeSettingsDialogTemplate() {
    // Runs on the first call only; the finished template is then kept, so the reference stays
    // valid.
    static const platform::DialogTemplate dialog = [] {
        std::vector<BakeSettingsRow> rows;
        for (const BakeQualityOption& option : BakeQualityOptions()) {
            rows.push_back({option.bar.label, option.colour != nullptr});
        }
        return BakeSettingsDialogLayout(rows);
    }();
    return dialog;
}

BakeQuality& BakeSettingsBeingEdited() {
    return edited;
}

// Returns 1 for a message it handled and 0 for the rest. Edits go to the working copy at once, so
// OK and Cancel differ only in the result they end with.
int64_t BakeSettingsDialog(platform::Dialog& dialog, uint32_t message, uint64_t wParam,
                           int64_t lParam) {
    switch (message) {
        case platform::WM_INITDIALOG:
            InitDialog(dialog);
            return 1;
        case platform::WM_COMMAND:
            switch (platform::LowWord(wParam)) {
                case platform::IDOK:
                    dialog.End(1);
                    return 1;
                case platform::IDCANCEL:
                    dialog.End(0);
                    return 1;
                default:
                    // Any other command may come from a colour button; PickColour returns 0 if it
                    // doesn't.
                    return PickColour(dialog, platform::LowWord(wParam));
            }
        case platform::WM_HSCROLL:
            // lParam carries the bar's identifier, the low word of wParam the scroll code and the
            // high word the thumb position.
            return Scroll(dialog, static_cast<uint32_t>(lParam), platform::LowWord(wParam),
                          platform::HighWord(wParam));
        default:
            return 0;
    }
}

int64_t RunBakeSettingsDialog() {
    // Must come before the dialog opens, since its rows are filled from this copy. Reading afresh
    // also drops edits cancelled last time.
    edited = ReadBakeSettings();
    const int64_t result =
        deviceContext.window->RunDialog(BakeSettingsDialogTemplate(), BakeSettingsDialog);
    // Only OK ends with 1, so any other result leaves the file alone.
    if (result == 1) WriteBakeSettings(edited);
    return result;
}

#include "editing/bake_settings_dialog.h"

#include <cmath>

#include "editing/scroll_position.h"
#include "graphics/device_context.h"
#include "platform/window_messages.h"
#include "resources/bake_settings_dialog_resource.h"
#include "world/bake_quality_text.h"
#include "world/bake_settings_file.h"

namespace {

// The bar of each option, in the order of BakeQualityOptions(): its identifiers, how many
// positions make one unit of the value, and its page step.
struct OptionBar {
    uint32_t bar;
    uint32_t value;
    int32_t positionsPerUnit;
    int32_t pageStep;
};
constexpr OptionBar kBars[] = {
    {kBouncesBar, kBouncesValue, 1, 1},
    {kBounceScaleBar, kBounceScaleValue, 20, 4},
    {kShadowSamplesBar, kShadowSamplesValue, 1, 8},
    {kAoDistanceBar, kAoDistanceValue, 1, 10},
    {kTexelSamplesBar, kTexelSamplesValue, 1, 4},
};
static_assert(std::size(kBars) == kBakeQualityOptionCount);
constexpr int32_t kLineStep = 1;

// The dialog's state while it is open.
BakeQuality edited;
int32_t positions[kBakeQualityOptionCount];

int32_t PositionOf(float value, const OptionBar& bar, int32_t minimum, int32_t maximum) {
    const float position = std::round(value * static_cast<float>(bar.positionsPerUnit));
    if (!(position > static_cast<float>(minimum))) return minimum;
    if (position > static_cast<float>(maximum)) return maximum;
    return static_cast<int32_t>(position);
}

int32_t Minimum(size_t i) {
    return static_cast<int32_t>(BakeQualityOptions()[i].minimum) * kBars[i].positionsPerUnit;
}

int32_t Maximum(size_t i) {
    return static_cast<int32_t>(BakeQualityOptions()[i].maximum) * kBars[i].positionsPerUnit;
}

void ShowValue(platform::Dialog& dialog, size_t i) {
    dialog.SetText(kBars[i].value, OptionValueText(edited, BakeQualityOptions()[i]).c_str());
}

void InitDialog(platform::Dialog& dialog) {
    for (size_t i = 0; i < kBakeQualityOptionCount; ++i) {
        const OptionBar& bar = kBars[i];
        dialog.EnableScrollBar(bar.bar);
        dialog.SetScrollRange(bar.bar, Minimum(i), Maximum(i));
        positions[i] = PositionOf(OptionValue(edited, BakeQualityOptions()[i]), bar, Minimum(i),
                                  Maximum(i));
        dialog.SetScrollPos(bar.bar, positions[i]);
        ShowValue(dialog, i);
    }
}

// Returns 0 for a bar that is not the dialog's.
int64_t Scroll(platform::Dialog& dialog, uint32_t id, uint32_t code, uint32_t thumb) {
    for (size_t i = 0; i < kBakeQualityOptionCount; ++i) {
        const OptionBar& bar = kBars[i];
        if (bar.bar != id) continue;
        positions[i] = ScrolledPosition(positions[i], code, thumb, Minimum(i), Maximum(i),
                                        kLineStep, bar.pageStep);
        dialog.SetScrollPos(bar.bar, positions[i]);
        const BakeQualityOption& option = BakeQualityOptions()[i];
        const float value =
            static_cast<float>(positions[i]) / static_cast<float>(bar.positionsPerUnit);
        if (value != OptionValue(edited, option)) {
            SetOptionValue(edited, option, value);
            ShowValue(dialog, i);
        }
        return 1;
    }
    return 0;
}

}  // namespace

BakeQuality& BakeSettingsBeingEdited() { return edited; }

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
                    return 0;
            }
        case platform::WM_HSCROLL:
            return Scroll(dialog, static_cast<uint32_t>(lParam), platform::LowWord(wParam),
                          platform::HighWord(wParam));
        default:
            return 0;
    }
}

int64_t RunBakeSettingsDialog() {
    edited = ReadBakeSettings();
    const int64_t result =
        deviceContext.window->RunDialog(BakeSettingsDialogTemplate(), BakeSettingsDialog);
    if (result == 1) WriteBakeSettings(edited);
    return result;
}

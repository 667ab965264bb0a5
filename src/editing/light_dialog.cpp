#include "editing/light_dialog.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "editing/scroll_position.h"
#include "graphics/device_context.h"
#include "lights/light_list.h"
#include "platform/color_choice.h"
#include "platform/window_messages.h"
#include "resources/light_dialog_resource.h"
#include "world/level_lightmaps.h"

namespace {

constexpr int32_t kMinimumRange = 1;
constexpr int32_t kMaximumRange = 1000;
// The radius bar runs in whole units too, from a point light to a large lamp.
constexpr int32_t kMinimumRadius = 0;
constexpr int32_t kMaximumRadius = 100;
// The cone bars run in whole degrees; the outer angle never closes the cone.
constexpr int32_t kMinimumInnerDegrees = 0;
constexpr int32_t kMinimumOuterDegrees = 1;
constexpr int32_t kMaximumSpotDegrees = 90;
// The sun's bar runs in tenths of a degree, from hard shadows to the widest disc a sun has.
constexpr int32_t kSunStepsPerDegree = 10;
constexpr int32_t kMaximumSunSteps = 100;
constexpr int32_t kLineStep = 1;
constexpr int32_t kPageStep = 10;

// The dialog's state while it is open.
int32_t rangePosition;
int32_t radiusPosition;
int32_t innerPosition;
int32_t outerPosition;
int32_t sunPosition;
uint32_t rangeChanged;

// The bar position of a range: the range truncated. A range from the light file that no
// integer holds (huge, or not a number) starts at the nearer end of the bar instead.
int32_t PositionOfRange(float range) {
    if (std::isnan(range) || range < static_cast<float>(INT32_MIN)) return kMinimumRange;
    if (range >= -static_cast<float>(INT32_MIN)) return kMaximumRange;
    return static_cast<int32_t>(range);
}

// The bar position of a radius: the radius truncated; one off the bar (negative, beyond it or
// not a number) starts at the nearer end.
int32_t PositionOfRadius(float radius) {
    if (std::isnan(radius) || radius < static_cast<float>(kMinimumRadius)) return kMinimumRadius;
    if (radius > static_cast<float>(kMaximumRadius)) return kMaximumRadius;
    return static_cast<int32_t>(radius);
}

// The bar position of a cone angle: the angle truncated, kept on the bar.
int32_t PositionOfDegrees(float degrees, int32_t minimum) {
    if (!(degrees > static_cast<float>(minimum))) return minimum;
    if (degrees > static_cast<float>(kMaximumSpotDegrees)) return kMaximumSpotDegrees;
    return static_cast<int32_t>(degrees);
}

// The bar position of a sun's diameter: the diameter in tenths of a degree truncated, kept on
// the bar.
int32_t PositionOfSunDegrees(float degrees) {
    const float steps = degrees * static_cast<float>(kSunStepsPerDegree);
    if (!(steps > 0.0f)) return 0;
    if (steps > static_cast<float>(kMaximumSunSteps)) return kMaximumSunSteps;
    return static_cast<int32_t>(steps);
}

// A dynamic light rebuilds its own lightmaps; a static one dirties the lightmaps it reaches.
void MarkForRecalculation(Light& light) {
    if (light.isDynamic) {
        light.dlmDirty = 1;
        return;
    }
    for (uint32_t i = 0; i < lightmapCount; ++i) {
        if (light.affectsLightmap[i]) lightmapDirty[i] = 1;
    }
}

void ShowFalloff(platform::Dialog& dialog, uint32_t falloff) {
    const uint32_t radios[] = {kNoFalloffRadio, kLinearFalloffRadio, kQuadraticFalloffRadio};
    for (uint32_t mode = 0; mode < 3; ++mode) {
        dialog.SetCheck(radios[mode],
                        mode == falloff ? platform::BST_CHECKED : platform::BST_UNCHECKED);
    }
}

// A point light has no cone to edit: its bars stay still.
void ShowSpotCone(platform::Dialog& dialog, const Light& light) {
    const uint32_t bars[2] = {kSpotInnerScrollBar, kSpotOuterScrollBar};
    for (uint32_t bar : bars) {
        if (light.spot.on) {
            dialog.EnableScrollBar(bar);
        } else {
            dialog.DisableScrollBar(bar);
        }
    }
    dialog.SetScrollRange(kSpotInnerScrollBar, kMinimumInnerDegrees, kMaximumSpotDegrees);
    dialog.SetScrollRange(kSpotOuterScrollBar, kMinimumOuterDegrees, kMaximumSpotDegrees);
    innerPosition = light.spot.on ? PositionOfDegrees(light.spot.innerDegrees, kMinimumInnerDegrees)
                                  : kMinimumInnerDegrees;
    outerPosition = light.spot.on ? PositionOfDegrees(light.spot.outerDegrees, kMinimumOuterDegrees)
                                  : kMinimumOuterDegrees;
    dialog.SetScrollPos(kSpotInnerScrollBar, innerPosition);
    dialog.SetScrollPos(kSpotOuterScrollBar, outerPosition);
}

// Enables the bar for a light it applies to, else disables it.
void ShowBarFor(platform::Dialog& dialog, uint32_t bar, bool applies) {
    if (applies) {
        dialog.EnableScrollBar(bar);
    } else {
        dialog.DisableScrollBar(bar);
    }
}

// Only a sun has a disc; a sun has no range, radius or falloff, so those controls stay still.
void ShowSun(platform::Dialog& dialog, const Light& light) {
    ShowBarFor(dialog, kSunDiameterScrollBar, light.sun.on);
    dialog.SetScrollRange(kSunDiameterScrollBar, 0, kMaximumSunSteps);
    sunPosition = light.sun.on ? PositionOfSunDegrees(light.sun.diameterDegrees) : 0;
    dialog.SetScrollPos(kSunDiameterScrollBar, sunPosition);
    if (!light.sun.on) return;
    for (uint32_t radio : {kNoFalloffRadio, kLinearFalloffRadio, kQuadraticFalloffRadio}) {
        dialog.DisableButton(radio);
    }
}

void InitDialog(platform::Dialog& dialog, const Light& light) {
    rangeChanged = 0;
    ShowBarFor(dialog, kRangeScrollBar, !light.sun.on);
    dialog.SetScrollRange(kRangeScrollBar, kMinimumRange, kMaximumRange);
    rangePosition = PositionOfRange(light.range);
    dialog.SetScrollPos(kRangeScrollBar, rangePosition);
    ShowBarFor(dialog, kRadiusScrollBar, !light.sun.on);
    dialog.SetScrollRange(kRadiusScrollBar, kMinimumRadius, kMaximumRadius);
    radiusPosition = PositionOfRadius(light.radius);
    dialog.SetScrollPos(kRadiusScrollBar, radiusPosition);
    ShowFalloff(dialog, light.falloff);
    ShowSpotCone(dialog, light);
    ShowSun(dialog, light);
    dialog.SetCheck(kCastShadowsCheckBox,
                    light.castShadows ? platform::BST_CHECKED : platform::BST_UNCHECKED);
}

void PickColor(Light& light) {
    uint32_t customColors[platform::kCustomColorCount] = {};
    platform::ColorChoice choice{};
    choice.rgbResult = platform::ColorRef(light.color[2], light.color[1], light.color[0]);
    choice.customColors = customColors;
    choice.flags = platform::CC_RGBINIT | platform::CC_FULLOPEN | platform::CC_ANYCOLOR;
    if (!deviceContext.window->ChooseColor(choice)) return;
    light.color[2] = static_cast<uint8_t>(choice.rgbResult);
    light.color[1] = static_cast<uint8_t>(choice.rgbResult >> 8);
    light.color[0] = static_cast<uint8_t>(choice.rgbResult >> 16);
    MarkForRecalculation(light);
}

void ScrollRange(platform::Dialog& dialog, Light& light, uint32_t code, uint32_t thumb) {
    if (light.sun.on) return;
    rangePosition = ScrolledPosition(rangePosition, code, thumb, kMinimumRange, kMaximumRange,
                                     kLineStep, kPageStep);
    dialog.SetScrollPos(kRangeScrollBar, rangePosition);
    const float range = static_cast<float>(rangePosition);
    if (range != light.range) {
        light.range = range;
        light.rangeSquared = static_cast<float>(rangePosition * rangePosition);
        LogMessage("Light range = %f\n", light.range);
        rangeChanged = 1;
    }
}

// A new radius changes the light's shadows, so the light is marked like a falloff edit.
void ScrollRadius(platform::Dialog& dialog, Light& light, uint32_t code, uint32_t thumb) {
    if (light.sun.on) return;
    radiusPosition = ScrolledPosition(radiusPosition, code, thumb, kMinimumRadius, kMaximumRadius,
                                      kLineStep, kPageStep);
    dialog.SetScrollPos(kRadiusScrollBar, radiusPosition);
    const float radius = static_cast<float>(radiusPosition);
    if (radius != light.radius) {
        light.radius = radius;
        LogMessage("Light radius = %f\n", light.radius);
        MarkForRecalculation(light);
    }
}

// A new cone angle relights the light; the other angle follows it so the inner one never
// passes the outer one.
void ScrollSpotCone(platform::Dialog& dialog, Light& light, uint32_t bar, uint32_t code,
                    uint32_t thumb) {
    if (!light.spot.on) return;
    if (bar == kSpotInnerScrollBar) {
        innerPosition = ScrolledPosition(innerPosition, code, thumb, kMinimumInnerDegrees,
                                         kMaximumSpotDegrees, kLineStep, kPageStep);
        outerPosition = std::max(outerPosition, std::max(innerPosition, kMinimumOuterDegrees));
    } else {
        outerPosition = ScrolledPosition(outerPosition, code, thumb, kMinimumOuterDegrees,
                                         kMaximumSpotDegrees, kLineStep, kPageStep);
        innerPosition = std::min(innerPosition, outerPosition);
    }
    dialog.SetScrollPos(kSpotInnerScrollBar, innerPosition);
    dialog.SetScrollPos(kSpotOuterScrollBar, outerPosition);
    const float inner = static_cast<float>(innerPosition);
    const float outer = static_cast<float>(outerPosition);
    if (inner == light.spot.innerDegrees && outer == light.spot.outerDegrees) return;
    light.spot.innerDegrees = inner;
    light.spot.outerDegrees = outer;
    LogMessage("Spot cone = %f to %f degrees\n", inner, outer);
    MarkForRecalculation(light);
}

// A new disc changes the sun's penumbrae, so the sun is marked like a radius edit.
void ScrollSunDiameter(platform::Dialog& dialog, Light& light, uint32_t code, uint32_t thumb) {
    if (!light.sun.on) return;
    sunPosition =
        ScrolledPosition(sunPosition, code, thumb, 0, kMaximumSunSteps, kLineStep, kPageStep);
    dialog.SetScrollPos(kSunDiameterScrollBar, sunPosition);
    const float diameter =
        static_cast<float>(sunPosition) / static_cast<float>(kSunStepsPerDegree);
    if (diameter == light.sun.diameterDegrees) return;
    light.sun.diameterDegrees = diameter;
    LogMessage("Sun diameter = %f degrees\n", diameter);
    MarkForRecalculation(light);
}

// Returns 1 for the commands of the dialog's own controls.
int64_t Command(platform::Dialog& dialog, Light& light, uint32_t id) {
    switch (id) {
        case kPickColorButton:
            PickColor(light);
            return 1;
        case kNoFalloffRadio:
        case kLinearFalloffRadio:
        case kQuadraticFalloffRadio:
            if (light.sun.on) return 1;  // a sun has no falloff
            // Clicking the radio already checked still counts as an edit.
            light.falloff = id - kNoFalloffRadio;
            ShowFalloff(dialog, light.falloff);
            MarkForRecalculation(light);
            return 1;
        case kCastShadowsCheckBox:
            light.castShadows = light.castShadows == 0 ? 1 : 0;
            dialog.SetCheck(kCastShadowsCheckBox, light.castShadows);
            MarkForRecalculation(light);
            return 1;
        case platform::IDOK:
            dialog.End(rangeChanged);
            return 1;
        default:
            return 0;  // Escape's IDCANCEL among them: only OK closes the dialog
    }
}

}  // namespace

int64_t LightPropertiesDialog(platform::Dialog& dialog, uint32_t message, uint64_t wParam,
                              int64_t lParam) {
    Light& light = *selectedLight;
    switch (message) {
        case platform::WM_INITDIALOG:
            InitDialog(dialog, light);
            return 1;
        case platform::WM_COMMAND:
            return Command(dialog, light, platform::LowWord(wParam));
        case platform::WM_HSCROLL:
            if (static_cast<uint32_t>(lParam) == kRangeScrollBar) {
                ScrollRange(dialog, light, platform::LowWord(wParam), platform::HighWord(wParam));
                return 1;
            }
            if (static_cast<uint32_t>(lParam) == kRadiusScrollBar) {
                ScrollRadius(dialog, light, platform::LowWord(wParam), platform::HighWord(wParam));
                return 1;
            }
            if (static_cast<uint32_t>(lParam) == kSpotInnerScrollBar ||
                static_cast<uint32_t>(lParam) == kSpotOuterScrollBar) {
                ScrollSpotCone(dialog, light, static_cast<uint32_t>(lParam),
                               platform::LowWord(wParam), platform::HighWord(wParam));
                return 1;
            }
            if (static_cast<uint32_t>(lParam) == kSunDiameterScrollBar) {
                ScrollSunDiameter(dialog, light, platform::LowWord(wParam),
                                  platform::HighWord(wParam));
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

int64_t RunLightPropertiesDialog() {
    return deviceContext.window->RunDialog(LightDialogTemplate(), LightPropertiesDialog);
}

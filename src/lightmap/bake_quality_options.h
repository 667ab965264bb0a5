#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "level/key_value_text.h"  // ShortestNumberText, which writes the values
#include "lightmap/bake_settings.h"

// Every quality option of the static bake, declared once: its key in the level's bake settings
// file, its lumaren-bake flag, its limits, its help text and its bar in the bake settings
// dialog. The file's reader and writer, the command line with its --help and the dialog are
// all made from this table, so a level takes the same values whichever of them set it. Each
// option's default is the one BakeQuality starts with. An option is a whole number, a decimal
// one or a colour: three decimal numbers, red, green, blue, written "R,G,B", each within the
// option's limits.

// A stretch of a dialog bar: `positions` equal steps from where the stretch before it ended
// (the option's minimum for the first) up to `end`.
struct BakeOptionBarSpan {
    float end;
    int32_t positions;
};

// The row that sets an option in the bake settings dialog, with its label beside it: a bar for
// a number, a button that opens the colour chooser for a colour (which has no spans). Its
// spans run from the option's minimum to its maximum; a long range takes fine steps first and
// coarser ones after, so small values stay easy to set and the bar keeps to the 65536
// positions a scroll message can carry. Unused spans have no positions.
struct BakeOptionBar {
    const char* label;
    std::array<BakeOptionBarSpan, 3> spans;
    int32_t pageStep;  // positions a click beside the thumb moves
};

struct BakeQualityOption {
    const char* key;   // in the bake settings file: "key=value"
    const char* flag;  // lumaren-bake's option
    // Exactly one of the three is set: the option is a whole number, a decimal one or a colour.
    uint32_t BakeQuality::*whole = nullptr;
    float BakeQuality::*decimal = nullptr;
    std::array<float, 3> BakeQuality::*colour = nullptr;
    // The values it (each channel of a colour) may take, both ends included; whole limits are
    // exact in a float.
    float minimum;
    float maximum;
    const char* help;                 // what the option does
    const char* atDefault = nullptr;  // what its default does, when the number does not say it
    // Written to the file and named in the log only when away from its default, so a level that
    // does not use it keeps the file and the log it always had.
    bool namedOnlyWhenSet = false;
    // Set by the named quality presets (bake_quality_presets.h) as one of their group.
    bool setByPreset = false;
    BakeOptionBar bar;
};
constexpr size_t kBakeQualityOptionCount = 10;
const std::array<BakeQualityOption, kBakeQualityOptionCount>& BakeQualityOptions();

// Whether the file and the log name the option at this value (see namedOnlyWhenSet).
bool OptionNamed(const BakeQuality& quality, const BakeQualityOption& option);

// The value of a number option (whole or decimal), and its default.
float OptionValue(const BakeQuality& quality, const BakeQualityOption& option);
void SetOptionValue(BakeQuality& quality, const BakeQualityOption& option, float value);
float OptionDefault(const BakeQualityOption& option);

// Any option: whether two sets of options give it the same value, and its value copied from one
// to the other.
bool SameOptionValue(const BakeQuality& a, const BakeQuality& b, const BakeQualityOption& option);
void CopyOptionValue(const BakeQuality& from, BakeQuality& to, const BakeQualityOption& option);

// Any option's value as the file, the log and the dialog write it: "4", "0.5", "40,60,120".
std::string OptionValueText(const BakeQuality& quality, const BakeQualityOption& option);

// The value `text` gives a number option: a decimal whole number, or for a decimal option a
// finite number, within the limits. Returns false, leaving `value` alone, for any other text.
bool ReadOptionValue(std::string_view text, const BakeQualityOption& option, float& value);
// The value `text` gives any option, set in `quality`: a number as ReadOptionValue reads it, a
// colour as three of them, decimal, separated by commas. Returns false, leaving `quality`
// alone, for any other text.
bool ReadOptionText(std::string_view text, const BakeQualityOption& option, BakeQuality& quality);

// What the option takes: "a whole number from 0 to 8".
std::string OptionLimitsText(const BakeQualityOption& option);

// The help line of the option: what it does, its limits and its default.
std::string OptionHelpText(const BakeQualityOption& option);

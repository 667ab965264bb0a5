#include "interchange/level_bake_settings.h"

#include <array>
#include <string>
#include <string_view>

#include "interchange/level_daylight.h"
#include "level/file_replacement.h"
#include "level/key_value_text.h"

namespace interchange {

namespace {

// The lines of the bake option table's two_sided_shadows, sky_zenith and sky_horizon keys
// (lightmap/bake_quality_options), which the import sits beside rather than above; tests read
// the file through the table.
constexpr std::string_view kTwoSidedShadowsOn = "two_sided_shadows=1\n";

// "key=R,G,B", each channel as the table writes a number.
std::string ColourLine(std::string_view key, const std::array<float, 3>& rgb) {
    return std::string(key) + "=" + ShortestNumberText(rgb[0]) + "," +
           ShortestNumberText(rgb[1]) + "," + ShortestNumberText(rgb[2]) + "\n";
}

}  // namespace

bool WriteImportedBakeSettings(const std::filesystem::path& path, bool daylight) {
    std::string text(kTwoSidedShadowsOn);
    if (daylight) {
        text += ColourLine("sky_zenith", kDaylightSkyZenithRgb);
        text += ColourLine("sky_horizon", kDaylightSkyHorizonRgb);
    }
    ReplacingFile file;
    if (!file.Open(path.string())) return false;
    file.Write(text.data(), text.size());
    return file.Commit();
}

}  // namespace interchange

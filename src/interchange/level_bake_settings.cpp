#include "interchange/level_bake_settings.h"

#include <string_view>

#include "level/file_replacement.h"

namespace interchange {

namespace {

// The line of the bake option table's two_sided_shadows key (lightmap/bake_quality_options),
// which the import sits beside rather than above; tests read the file through the table.
constexpr std::string_view kTwoSidedShadowsOn = "two_sided_shadows=1\n";

}  // namespace

bool WriteImportedBakeSettings(const std::filesystem::path& path) {
    ReplacingFile file;
    if (!file.Open(path.string())) return false;
    file.Write(kTwoSidedShadowsOn.data(), kTwoSidedShadowsOn.size());
    return file.Commit();
}

}  // namespace interchange

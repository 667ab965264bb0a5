#include "interchange/level_start_view.h"

#include <optional>

#include "level/framing_view.h"
#include "level/level_view_file.h"

namespace interchange {

bool WriteLevelStartView(const std::filesystem::path& path, const std::array<float, 6>& bounds,
                         std::vector<std::string>& notes) {
    const Box box{{bounds[0], bounds[1], bounds[2]}, {bounds[3], bounds[4], bounds[5]}};
    const std::optional<LevelView> view = FramingView(box, kStartFieldOfView, kStartNearPlane);
    if (!view) {
        notes.push_back(
            "the level reaches too far out for a start view; the editor starts at "
            "the origin");
        return true;
    }
    return WriteLevelViewFile(path.string(), *view);
}

}  // namespace interchange

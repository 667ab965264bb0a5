#include "interchange/level_start_view.h"

#include <cmath>
#include <optional>

#include "level/framing_view.h"
#include "level/level_view_file.h"

namespace interchange {

namespace {

// The first start as a view, when the view file can hold it.
std::optional<LevelView> FirstStartView(const std::vector<SourceStart>& starts) {
    if (starts.empty()) return std::nullopt;
    const SourceStart& start = starts.front();
    LevelView view;
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(start.position[i]) <= kFarthestViewCoordinate)) return std::nullopt;
        view.position[i] = start.position[i];
    }
    if (!(std::fabs(start.yawDegrees) <= kWidestViewAngle) ||
        !(std::fabs(start.pitchDegrees) <= kWidestViewAngle)) {
        return std::nullopt;
    }
    view.yawDegrees = start.yawDegrees;
    view.pitchDegrees = start.pitchDegrees;
    return view;
}

}  // namespace

bool WriteLevelStartView(const std::filesystem::path& path, const std::array<float, 6>& bounds,
                         const std::vector<SourceStart>& starts,
                         std::vector<std::string>& notes) {
    const Box box{{bounds[0], bounds[1], bounds[2]}, {bounds[3], bounds[4], bounds[5]}};
    std::optional<LevelView> view = FirstStartView(starts);
    if (!view) view = FramingView(box, kStartFieldOfView, kStartNearPlane);
    if (!view) {
        notes.push_back(
            "the level reaches too far out for a start view; the editor starts at "
            "the origin");
        return true;
    }
    return WriteLevelViewFile(path.string(), *view);
}

}  // namespace interchange

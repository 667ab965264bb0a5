#include "interchange/level_start_view.h"

#include <cmath>
#include <optional>

#include "level/framing_view.h"
#include "level/level_view_file.h"

namespace interchange {

namespace {

// A camera whose lens is narrower than the editor's shows less around the level than the
// editor would from the same place: its view keeps the camera's direction and stands where the
// whole box fits the editor's picture along it, unless the camera is nearer than that already.
void MatchLens(const SourceStart& start, const Box& box, double position[3]) {
    if (!(start.fieldOfViewDegrees > 0) ||
        !(start.fieldOfViewDegrees < kStartFieldOfView * 57.29577951308232)) {
        return;
    }
    const std::optional<LevelView> framed = FramingViewAlong(
        box, start.yawDegrees, start.pitchDegrees, kStartFieldOfView, kStartNearPlane);
    if (!framed) return;
    double fromCamera = 0, fromFramed = 0;
    for (int i = 0; i < 3; ++i) {
        const double centre = (double{box.low[i]} + box.high[i]) / 2;
        fromCamera += (centre - position[i]) * (centre - position[i]);
        fromFramed += (centre - framed->position[i]) * (centre - framed->position[i]);
    }
    if (!(fromCamera > fromFramed)) return;
    for (int i = 0; i < 3; ++i) position[i] = framed->position[i];
}

// The first start as a view, when the view file can hold it.
std::optional<LevelView> FirstStartView(const std::vector<SourceStart>& starts, const Box& box) {
    if (starts.empty()) return std::nullopt;
    const SourceStart& start = starts.front();
    double position[3] = {start.position[0], start.position[1], start.position[2]};
    MatchLens(start, box, position);
    LevelView view;
    for (int i = 0; i < 3; ++i) {
        if (!(std::fabs(position[i]) <= kFarthestViewCoordinate)) return std::nullopt;
        view.position[i] = static_cast<float>(position[i]);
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
    std::optional<LevelView> view = FirstStartView(starts, box);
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

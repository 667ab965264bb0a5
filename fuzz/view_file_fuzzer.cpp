// The level's start view text as the editor reads it. Whatever view is taken must write back
// to text that reads as the same view, and lie within what a view file may hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "level/level_view_file.h"

namespace {

bool SameView(const LevelView& a, const LevelView& b) {
    return a.position[0] == b.position[0] && a.position[1] == b.position[1] &&
           a.position[2] == b.position[2] && a.yawDegrees == b.yawDegrees &&
           a.pitchDegrees == b.pitchDegrees;
}

bool WithinLimits(const LevelView& view) {
    for (float coordinate : view.position) {
        if (!(std::fabs(coordinate) <= kFarthestViewCoordinate)) return false;
    }
    return std::fabs(view.yawDegrees) <= kWidestViewAngle &&
           std::fabs(view.pitchDegrees) <= kWidestViewAngle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelView read;
    std::string problem;
    if (!ParseLevelView(text, read, problem)) {
        if (problem.empty()) abort();  // a refusal always says which line and why
        return 0;
    }
    LevelView again;
    if (!WithinLimits(read) || !ParseLevelView(LevelViewText(read), again, problem) ||
        !SameView(read, again)) {
        abort();
    }
    return 0;
}

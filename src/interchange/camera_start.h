#pragma once

#include "interchange/source_scene.h"

namespace interchange {

// The start of a camera at `position` looking along `direction` (level space, any length):
// its yaw and pitch as the editor turns a view, the roll left out. False when the direction
// is not finite or has no length, or the position is not finite.
bool CameraStart(const float position[3], const float direction[3], SourceStart& start);

}  // namespace interchange

#pragma once

// Where the camera looks at the level from: a position in world units and the camera's turn
// and tilt in degrees, as the arrow keys turn it (yaw towards +x, pitch downwards). All zero is
// where the editor starts without a stored view: the origin, looking along +z.
struct LevelView {
    float position[3] = {0, 0, 0};
    float yawDegrees = 0;
    float pitchDegrees = 0;
};

// The widest view a level's view file may hold: coordinates within this many world units of
// the origin, angles within one turn either way.
constexpr float kFarthestViewCoordinate = 1e6f;
constexpr float kWidestViewAngle = 360.0f;

#pragma once

#include <optional>

#include "level/level.h"
#include "level/level_bounds.h"
#include "level/level_view.h"
#include "platform/software_device.h"

// Puts the camera at the view, its angles turned from degrees into the camera's radians.
void PlaceCameraAtView(platform::SoftwareDevice& device, const LevelView& view);

// The level's start view, read from "<levelName>.view" in the data folder once the level has
// loaded. Nothing when the level has none; nothing either, with one line in the log that says
// why, when the file cannot be read or holds anything else: the camera then starts where it
// always does.
std::optional<LevelView> ReadStartView();

// The far plane that reaches the level's farthest drawn corner from the view: `farPlane` when
// it already does (or the level has nothing to draw), else the next step of 50 beyond that
// corner, the Home key's steps. A level seen from its start view or from V is drawn whole.
float FarPlaneReachingLevel(const Level& level, const LevelView& view, float farPlane);
float FarPlaneReachingBox(const Box& bounds, const LevelView& view, float farPlane);

// The near plane that goes with a far plane moved out that way: no nearer than the far plane
// over 2000, the ratio of the planes the editor starts with, so the 16-bit depth buffer keeps
// telling surfaces apart across a large level; `nearPlane` when that is farther already.
float NearPlaneForFarPlane(float farPlane, float nearPlane);

#pragma once

#include <optional>

#include "level/level_bounds.h"
#include "level/level_view.h"

// A view of the whole box, for a level without a start view of its own and for the key that
// brings the level into view. The camera stands outside the box beyond its low-x, low-z
// corner, turned 45 degrees towards +x so that it looks across the box's centre along the
// diagonal, tilted 30 degrees down, and as far back as it takes for every corner of the box to
// lie within 90 % of the field of view and at least twice the near plane ahead. A wide flat
// terrain is seen from above its near corner, a tall building from far enough back to show its
// whole height, both with the centre of the box in the middle of the picture.
//
// Levels made for walking inside are seen from outside too: their walls and ceilings face
// inwards and are one-sided, so the ones towards the camera are not drawn and the rooms show
// from above like a cut-away model, their floors and far walls lit.
//
// The field of view (radians) is the same across and up: the projection gives x and y the same
// scale, so the window's shape does not change what fits. Nothing when the view would lie
// farther out than a view file may hold (kFarthestViewCoordinate).
std::optional<LevelView> FramingView(const Box& bounds, float fieldOfView, float nearPlane);

// The same framing looking along the given angles (degrees) instead of the corner's.
std::optional<LevelView> FramingViewAlong(const Box& bounds, float yawDegrees,
                                          float pitchDegrees, float fieldOfView,
                                          float nearPlane);

// The editor's projection as it starts, which a start view written with a new level frames
// the level for.
constexpr float kStartFieldOfView = 1.3962634f;  // 80 degrees
constexpr float kStartNearPlane = 1.0f;

// How far ahead of the view, along its forward axis, the box's farthest corner lies.
float FarthestCornerDepth(const Box& bounds, const LevelView& view);

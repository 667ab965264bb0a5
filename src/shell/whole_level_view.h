#pragma once

#include "level/level_view.h"

// When the level reaches beyond the far plane as seen from the view, the far plane moves out
// past it, in the Home key's steps of 50, the near plane with it to no nearer than 1/2000 of
// the far plane, and the projection is set as at the start with the new planes.
void ReachLevelFrom(const LevelView& view);

// The V key and Edit > View Whole Level: the camera moves to the framing view of the whole
// level (level/framing_view.h) for the start's field of view, and the far plane reaches the
// whole level (ReachLevelFrom). A level without a vertex to draw leaves the camera where it is.
void ViewWholeLevel();

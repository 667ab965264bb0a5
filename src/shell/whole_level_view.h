#pragma once

// The V key and Edit > View Whole Level: the camera moves to the framing view of the whole
// level (level/framing_view.h) for the start's field of view. When the level reaches beyond
// the far plane, the far plane moves out past it, in the Home key's steps of 50, and the
// projection is set as at the start with the new far plane. A level without a vertex to draw
// leaves the camera where it is.
void ViewWholeLevel();

#pragma once

#include "platform/window.h"

// The start screen until the space bar is pressed, the loading image, then the camera, the
// frame loop, the level and the lights, while the wait sound plays; once all are loaded the
// camera moves to the level's start view when it has one. Returns 1 when every stage
// succeeded.
int StartLevel();

// Waits until the keyboard state shows the space bar held. The window keeps painting and
// following activation; its other input is ignored. Ends early when the window is closed.
void WaitForSpaceBar();

// The rectangle of the loading image: a quarter of the client area's size, centred.
platform::Rect LoadingImageRect();

#pragma once

#include <cstdint>

#include "platform/matrix.h"
#include "platform/window.h"

// The screen matrix of a width x height client area; pixel centres sit on whole numbers.
platform::Matrix4 ScreenMatrixFor(uint32_t width, uint32_t height);

// Selects the first light in list order whose projected point, mapped by the screen matrix of
// the current client size, lies strictly inside the rectangle (client pixels, left <= right,
// top <= bottom). Nothing inside keeps the selection.
// There is no depth test: a light behind the camera may be picked too.
void SelectLightInRect(const platform::Rect& rect);

// Moves the selected light along the camera's right, up and forward axes by the keypad keys
// held this frame, and rebuilds its targets when it moved.
void MoveSelectedLight();

#pragma once

#include <cstdint>

#include "platform/window.h"

// The last mouse drag in client pixels; ordered (left <= right, top <= bottom) on release.
extern platform::Rect dragRect;

// The main window's procedure: destroy, move, size, activation, keys, menu commands and the
// left button; everything else goes to the default handling.
int64_t WindowProc(platform::Window& window, uint32_t message, uint64_t wParam, int64_t lParam);

void OnMove();
void OnSize(uint32_t kind);
void OnActivate(uint32_t state);
void OnLeftButtonDown(int32_t x, int32_t y);
void OnLeftButtonUp(int32_t x, int32_t y);

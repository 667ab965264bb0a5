#pragma once

#include <cstdint>

// A key press (virtual-key code): immediate changes to speeds, the far plane, the switches,
// new lights, help and the view of the whole level (V); every key, handled or not, becomes the
// pending key of the next frame.
void OnKeyDown(uint32_t key);

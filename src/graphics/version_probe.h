#pragma once

#include <cstdint>

// Version codes of the display, input and 3D layers, by the newest feature found.
constexpr uint32_t kVersionNone = 0;
constexpr uint32_t kVersionDisplay2 = 0x200;  // display object, no input layer
constexpr uint32_t kVersion7 = 0x700;         // everything the editor needs

// Tries the layers from the oldest feature to the newest and stops at the first one missing;
// explains a missing piece on the debug output only. Needs deviceContext.instance for the
// input layer.
uint32_t ProbeDirectXVersion();

#pragma once

#include <cstdint>

// View switches flipped by their keys; each is 0 or 1.
extern uint32_t unlit;          // U: base textures only, and the dynamic lights' pulse stands still
extern uint32_t lightmapsOnly;  // L: no base-texture pass
extern uint32_t showAxes;       // R: axis lines through the selected light
extern uint32_t wireframe;      // W: the device's fill mode follows it

#pragma once

#include <cstdint>

// Number given to the next screenshot; starts at 1.
extern uint32_t screenshotCounter;

// One frame: clear, keyboard, camera, a pending build, the scene, the logo, the present and a
// pending screenshot; the pending key is consumed.
void RunFrame();

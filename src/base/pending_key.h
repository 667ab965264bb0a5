#pragma once

#include <cstdint>

// The virtual-key code of the last key press (or menu command) that no frame has consumed
// yet; 0 = none. Only the last press between two frames survives.
extern uint32_t pendingKey;

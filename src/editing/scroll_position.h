#pragma once

#include <cstdint>

// Where a scroll message (the SB_ code and, for SB_THUMBPOSITION, the thumb's place) moves a
// dialog's scroll bar from `current`: a line or a page either way or to the thumb, within the
// bar's ends. Tracking and the end codes move nothing.
int32_t ScrolledPosition(int32_t current, uint32_t code, uint32_t thumb, int32_t minimum,
                         int32_t maximum, int32_t lineStep, int32_t pageStep);

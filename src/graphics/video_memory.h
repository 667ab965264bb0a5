#pragma once

#include "platform/display.h"

// Logs the total and available surface memory of the display driver, in KB, for local and
// non-local memory and for textures; a failed query shows 0 for both figures.
void ReportVideoMemory(const platform::DisplayDriver& directDraw);

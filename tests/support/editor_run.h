#pragma once

#include <filesystem>
#include <string>

#include "support/fake_window_system.h"

// A working folder for a whole editor run in the current directory: start.bm and loading.bm
// (white), and in "data" the level "demo" (a wall and a panel in front of it, each with a
// lightmap, one base texture) with a static and a dynamic light.
void WriteSmallDemo();

// Puts the shell's run-wide values back to their start values, as a fresh process has them.
void ResetRunState();

// The script's first steps: the space bar pressed on the start screen, then released.
void PressSpaceToStart(FakeWindowSystem& system);

// Runs the editor with the fake window system on the screens set, on the demo level or the
// given level file; returns its exit code.
int RunEditor(FakeWindowSystem& system, const char* levelFile = nullptr);

std::string ReadLog();

#pragma once

#include <cstdint>

// The key a menu command stands for, or 0 for an identifier that is no command.
uint32_t KeyOfCommand(uint32_t command);

// A menu command: sends the key it stands for to the main window, so it acts exactly like
// that key; "Export glTF..." runs the export, "Bake Settings..." its dialog, and "Build with
// Bounce Light" leaves its build for the next frame; other identifiers are ignored.
void OnCommand(uint32_t command);

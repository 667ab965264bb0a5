#pragma once

#include <cstdint>

class QKeyEvent;

namespace platform {

// The virtual-key code of a key press: letters by the layout's meaning, the digit row and the
// punctuation keys by their position (Shift or the layout does not change them), keypad keys
// as keypad keys whatever NumLock says. 0 for keys without a code.
uint32_t VirtualKeyOf(const QKeyEvent& event);

// A letter held with Alt or Ctrl: a shortcut of the desktop or the menus, never one of the
// program's letter commands.
bool IsShortcutLetter(const QKeyEvent& event);

}  // namespace platform

#pragma once

// Whether the set-up may end without the keyboard: at start-up the window has just been
// brought to the front and must have it; a rebuild may run while another window is in front,
// and the keyboard is then taken when the window is activated again.
enum class KeyboardGrab { Required, Deferrable };

// The keyboard, read by scan code while the window is in the foreground.
int DIInit(KeyboardGrab grab);
int InitKeyboard(KeyboardGrab grab);
void DICleanup();

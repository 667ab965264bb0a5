#pragma once

// The keyboard, read by scan code while the window is in the foreground.
int DIInit();
int InitKeyboard();
void DICleanup();

#pragma once

// Start-up: the device choice, then the display, 3D and input objects; sets `ready` to the
// result.
int BuildContext();
// The display, 3D and input objects again, with the choice made at start-up; the keyboard
// may be left for the next activation.
int RecreateContext();
// After the client area changed size: every object made again at the new size; textures
// keep their surfaces and contents. Destroys the window when that fails.
void RestoreContext();
// `ready` = 0, then the input, 3D and display objects are released.
void ReleaseContext();

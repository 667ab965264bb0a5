#pragma once

// The display side of the device context: the driver object, the screen with its clipper to
// the window, and the back buffer with its z-buffer at the render size.
int DDInit();
void DDCleanup();

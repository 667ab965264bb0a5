#pragma once

// Once per frame, after the camera moved: moves the selected light by the keypad and runs
// the light command of this frame's pending key (P opens the light's properties, X deletes the
// selected light, Y every light). Without a selection, X or P only tells the user so.
void ProcessLightCommands();

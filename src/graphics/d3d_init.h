#pragma once

// The 3D device drawing into the back buffer, with its viewport, the start-up projection and
// the states every frame relies on.
int D3DInit();
void D3DCleanup();

#pragma once

// Start-up and shutdown stages of the lights. Reading the light file builds every light's
// lightmap targets, so these sit above lights/ and lightmap/.

// Makes the list and reads the level's light file from the data folder, when there is one.
int LightsInit();

// Writes the light file and frees every light; does nothing more when LightsInit never ran.
void LightsCleanup();

// Frees every light without writing the light file (a bake that only read it); does nothing
// when LightsInit never ran.
void ReleaseLights();

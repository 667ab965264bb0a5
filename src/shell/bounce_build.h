#pragma once

#include "lightmap/bake_settings.h"

// "Build with bounce light": the frame after the command, every lightmap is built again with
// the quality options of the level's bake settings file, behind the same busy signal as the
// other builds.

// Leaves the build for the next frame, as the build keys do.
void RequestBounceBuild();
// True once after a request: the frame takes it.
bool TakeBounceBuildRequest();

// The settings of the build: the editor's own, with the file's quality options. A bounce
// build bounces the light at least once, so a file that asks for no bounces gets one.
BakeSettings BounceBuildSettings();

// Marks every static lightmap dirty and builds every static lightmap and every dirty dynamic
// light with BounceBuildSettings().
void BuildWithBounceLight();

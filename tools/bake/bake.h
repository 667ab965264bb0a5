#pragma once

#include "bake_options.h"

// Bakes the level of the options as a LevelBake with log.txt in the working folder, showing
// the builds' progress on stderr, then draws the preview and exports the surfaces and the
// scene when asked and prints a summary. Returns the process exit code: 0, or 1 with a one-line message on stderr
// when the level cannot be loaded, its light file does not read whole (then before anything
// is written), or something cannot be calculated or written.
int RunBake(const BakeOptions& options);

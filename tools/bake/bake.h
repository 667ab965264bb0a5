#pragma once

#include "bake_options.h"

// Loads the level as the editor's start does (level, then lights; the light file is only
// read), runs the builds, logs the shadow cache counters, exports the surfaces when asked and
// prints a summary. Returns the process exit code: 0, or 1 with a one-line message on stderr
// when the level cannot be loaded, its light file does not read whole (then before anything
// is written), or something cannot be calculated or written.
int RunBake(const BakeOptions& options);

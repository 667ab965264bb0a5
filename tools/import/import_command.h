#pragma once

#include "interchange/import_scene.h"

// What one run of lumaren-import does.
struct ImportCommand {
    interchange::ImportOptions options;
    bool printReport = false;
    bool bake = true;  // the lightmaps are baked before the level is moved into place
    double stagesAfterSeconds = 1;  // a stage shows on standard error once it has run this long
};

// Reads the command line. Returns -1 when the import is to run, otherwise the exit code for a
// request for help (0) or a wrong command line (non-zero), whose message is already printed.
int ParseImportCommand(int argc, char** argv, ImportCommand& command);

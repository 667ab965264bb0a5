#pragma once

#include <cstdint>

// How one bake runs. The plain way (every texel against every face, every shadow ray against
// every object, on the calling thread) and the indexed way give the same bytes; the plain one
// is kept as the yardstick for tests, benchmarks and bug reports.
struct BakeSettings {
    uint32_t threads = 0;    // threads the indexed bake spreads its work over; 0: every core
    bool reference = false;  // the plain way
    bool shadows = true;     // shadow rays are cast
    bool dlmBlur = true;     // dynamic lightmaps get the 3 x 3 blur
    bool dlmFill = true;     // and their uncovered texels the colour of a neighbour

    // The threads a bake step may use: 1 for the plain bake, otherwise at least 1.
    uint32_t ThreadCount() const;
};

// The settings of the editor's own builds: the defaults, with the shadow and filter switches
// as its keys have left them (shadowsOff, dlmBlur, dlmFill).
BakeSettings EditorBakeSettings();

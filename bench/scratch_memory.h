// The heap the code under measurement allocates on top of what was live when counting began:
// every benchmark executable that links scratch_memory.cpp counts its operator new and delete.
// ResetScratchPeak() before a measured run, ScratchPeakBytes() after it: the most bytes live at
// once since the reset beyond those live at the reset, so the level loaded before does not count.

#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

void ResetScratchPeak();
size_t ScratchPeakBytes();

// Sets the counters scratch_bytes_per_texel and scratch_bytes_per_face from the peak since the
// last reset.
void CountScratchBytes(benchmark::State& state, double texels, double faces);

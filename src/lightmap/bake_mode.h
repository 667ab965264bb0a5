#pragma once

#include <cstdint>

// 1: the bake runs the plain step-by-step searches (every texel against every face, every
// shadow ray against every object) instead of the indexed ones. Both give the same bytes; the
// plain one is kept as the yardstick for tests, benchmarks and bug reports.
extern bool useReferenceBake;

// Threads the indexed bake spreads its work over: every core unless set otherwise. The
// plain bake always runs on the calling thread alone.
extern uint32_t bakeThreads;

// The threads a bake step may use now: 1 for the plain bake, otherwise bakeThreads (at least 1).
uint32_t BakeThreadCount();

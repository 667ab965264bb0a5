#pragma once

// 1: the bake runs the plain step-by-step searches (every texel against every face, every
// shadow ray against every object) instead of the indexed ones. Both give the same bytes; the
// plain one is kept as the yardstick for tests, benchmarks and bug reports.
extern bool useReferenceBake;

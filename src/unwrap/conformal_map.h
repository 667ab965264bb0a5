#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "unwrap/vec.h"

namespace unwrap {

// Least-squares conformal map of a connected triangle patch: the UVs that keep every
// triangle's angles as well as possible, with vertices `pinA` and `pinB` held where `uv`
// puts them. `uv` holds one starting guess per vertex on entry (a projection works well) and
// the map on return. Triangles keep their orientation: counter-clockwise seen from the
// front stays counter-clockwise. Solved by conjugate gradients on the normal equations with
// a Jacobi preconditioner, stopping after `maxIterations`.
void SolveConformalMap(std::span<const Vec3> positions,
                       std::span<const std::array<uint32_t, 3>> triangles, uint32_t pinA,
                       uint32_t pinB, int maxIterations, std::vector<Vec2>& uv);

}  // namespace unwrap

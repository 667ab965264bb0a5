#pragma once

#include <cstdint>

namespace interchange {

// What one import may place, once every instance is placed and every curve tessellated: this
// bounds the memory an import takes (the unwrap and the level take about 700 bytes a
// triangle).
constexpr uint64_t kMaxTriangles = 5'000'000;
constexpr uint64_t kMaxVertices = 8'000'000;

}  // namespace interchange

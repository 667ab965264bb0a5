#pragma once

#include <string>
#include <vector>

struct aiScene;

namespace interchange {

// The lengths a source's unit may stand for, in metres: from a micrometre to a thousand
// kilometres.
constexpr double kShortestSourceUnit = 1e-6;
constexpr double kLongestSourceUnit = 1e6;

// A Quake 3 map's unit: its player, 56 units tall, taken as a person of 1.75 m.
constexpr double kQuake3MetresPerUnit = 1.0 / 32;

// Whether a SourceScene may hold this unit: 0 (the source names none) or a length within the
// limits above.
bool IsSourceUnit(double metresPerUnit);

// The length in metres of one unit of a scene assimp read, as its file gives it: an FBX file's
// UnitScaleFactor over 100 (the factor counts centimetres, and assimp gives 1 when the file
// names none; it leaves the positions in the file's unit), 1 for glTF, which is in metres, and
// for Collada, whose <unit> assimp puts into the root node's transform, so the placed positions
// are metres; 0 for every other format, which names no unit. An FBX unit outside the limits
// above is taken as a centimetre and said in `warnings`.
double SourceMetresPerUnit(const aiScene& scene, std::vector<std::string>& warnings);

}  // namespace interchange

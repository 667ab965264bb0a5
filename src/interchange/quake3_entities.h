#pragma once

#include <map>
#include <string>
#include <vector>

namespace interchange {

// One entity of a map's entity text: its "key" "value" pairs (a later pair of the same key
// wins).
using Quake3Entity = std::map<std::string, std::string>;

// Reads the entity text: blocks of { "key" "value" ... }, with // comments between tokens.
// Returns false with a one-line reason when a block or a string is left open or a token
// stands where none belongs.
bool ReadQuake3Entities(const std::string& text, std::vector<Quake3Entity>& entities,
                        std::string& error);

// The numbers of a value such as "0 64 128" (1 to 4 of them); false, `out` untouched, unless
// exactly `count` finite ones.
bool EntityNumbers(const Quake3Entity& entity, const std::string& key, int count, float* out);

}  // namespace interchange

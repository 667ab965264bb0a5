#pragma once

#include <string>

// Boxes from (0, 0, 0) to (side, side, side) in the unit of their file, in the formats that
// name a unit, for the scale of the import. Twelve triangles each.

// glTF 2.0 with its buffer inside: in metres, as glTF always is.
std::string BoxGltf(float side);

// ASCII FBX 7.4 whose UnitScaleFactor (centimetres a unit) is `unitScaleFactor`; an empty one
// leaves the setting out.
std::string BoxFbx(const std::string& unitScaleFactor, float side);

// Collada 1.4 whose <unit meter=...> is `metresPerUnit`; an empty one leaves the element out,
// which Collada counts as metres.
std::string BoxCollada(const std::string& metresPerUnit, float side);

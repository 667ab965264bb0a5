#pragma once

#include <string>

#include "interchange/source_scene.h"

namespace interchange {

// Reads any scene format assimp knows and places every mesh instance in level space: node
// transforms applied, z mirrored and windings reversed for the level's left-handed axes,
// base texture v flipped to run down the picture. Only triangles are kept. Returns false with
// a one-line reason when the file cannot be read or holds more than the import handles.
bool ReadSourceScene(const std::string& path, SourceScene& scene, std::string& error);

}  // namespace interchange

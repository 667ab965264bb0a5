#pragma once

#include <cstdint>
#include <string>

#include "interchange/read_confinement.h"
#include "interchange/source_scene.h"

namespace interchange {

// Reads any scene format assimp knows and places every mesh instance in level space: node
// transforms applied, z mirrored and windings reversed for the level's left-handed axes,
// base texture v flipped to run down the picture. Only triangles are kept. Returns false with
// a one-line reason when the file cannot be read or holds more than the import handles.
// The files it reads besides the source are confined to the source's folder unless `outside`
// allows any; a refused file the scene cannot do without is the reason it fails, any other is
// one of its warnings.
bool ReadSourceScene(const std::string& path, SourceScene& scene, std::string& error,
                     OutsidePaths outside = OutsidePaths::Refused);

// What ReadSourceScene lets assimp map while reading a file of `fileSize` bytes: enough for any
// honest file of that size, far less than a header claiming billions of vertices would take.
uint64_t SceneReadBudget(uint64_t fileSize);

}  // namespace interchange

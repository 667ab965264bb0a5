#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "interchange/source_scene.h"

namespace interchange {

// Writes the level's start view file: where the source puts a player first (its first start:
// a spawn point or camera; a camera with a narrower lens than the editor's moved in along its
// direction to where the whole box fits the editor's picture), or else the view that frames
// the whole box (min x, y, z, max x, y, z) for the editor's projection as it starts, so a new
// level opens with all of it in sight. A view too far out for a view file is not written, said
// in `notes`; the editor then starts at the origin. Returns false when the file cannot be
// written.
bool WriteLevelStartView(const std::filesystem::path& path, const std::array<float, 6>& bounds,
                         const std::vector<SourceStart>& starts,
                         std::vector<std::string>& notes);

}  // namespace interchange

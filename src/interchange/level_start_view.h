#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace interchange {

// Writes the level's start view file: the view that frames the whole box (min x, y, z, max x,
// y, z) for the editor's projection as it starts, so a new level opens with all of it in
// sight. A box too far out for a view file gets none, said in `notes`; the editor then starts
// at the origin. Returns false when the file cannot be written.
bool WriteLevelStartView(const std::filesystem::path& path, const std::array<float, 6>& bounds,
                         std::vector<std::string>& notes);

}  // namespace interchange

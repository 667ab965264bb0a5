#pragma once

#include <optional>
#include <string>

#include "level/level_view.h"

// Where the preview looks from: a position and the camera's turn and tilt in degrees.
using PreviewCamera = LevelView;

// The picture formats a preview is written in, told by the file's extension in any case:
// ".png" or ".bmp" (24 bits). Nothing for any other name.
enum class PreviewFormat { Png, Bmp };
std::optional<PreviewFormat> PreviewFormatOf(const std::string& path);

// Draws one 800 x 600 frame of the loaded level as the editor draws it (lightmaps, dynamic
// lightmaps, base textures, light markers, the logo when the level has one) and writes it in
// the format of its name. Without a camera it looks from where the editor starts: the level's
// start view, or the origin along +z. Returns 0 when the frame cannot be made or written.
int WritePreview(const std::string& path, const std::optional<PreviewCamera>& view);

#pragma once

#include <string>

// Where the preview looks from: a position and the camera's turn and tilt in degrees.
struct PreviewCamera {
    float position[3] = {0, 0, 0};
    float yawDegrees = 0;
    float pitchDegrees = 0;
};

// Draws one 800 x 600 frame of the loaded level as the editor draws it (lightmaps, dynamic
// lightmaps, base textures, light markers, logo) and writes it as a 24-bit BMP file.
// Returns 0 when the frame cannot be made or written.
int WritePreview(const std::string& path, const PreviewCamera& view);

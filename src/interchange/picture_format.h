#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace interchange {

// The name of a picture format the import recognizes by its first bytes but cannot decode
// (DDS, KTX, KTX2, WebP, TIFF, OpenEXR), so a texture it drops names why; empty for any other
// bytes.
std::string UndecodablePictureFormat(const std::vector<uint8_t>& encoded);

}  // namespace interchange
